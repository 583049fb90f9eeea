// The dialogs of tables, form elements, form starts, form buttons and clips.
#include "app/ObjectDialogs.h"

#include "app/TFbottone.h"
#include "app/TFdinam.h"
#include "app/TFiniziof.h"
#include "app/TFstatic.h"
#include "app/TfMultiM.h"
#include "app/TfTabs.h"
#include "document/ObjectStore.h"

#include <memory>

namespace tavo {

namespace {

// Prepares the dialog, runs it and reads its result.
template <class Dialog, class Prepare, class SetIndex, class Result>
std::optional<ObjectRef> Run(std::unique_ptr<Dialog> dialog, int32_t index, Prepare prepare,
                             SetIndex setIndex, Result result) {
    if (index < 0) ((*dialog).*prepare)();
    else ((*dialog).*setIndex)(index);
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    const int32_t ref = result(*dialog);
    if (ref < 0) return std::nullopt;
    return static_cast<ObjectRef>(ref);
}

} // namespace

bool HasObjectDialog(uint8_t kind) {
    return kind == tabellaHtml || (kind >= inputStat && kind <= multiMedia);
}

std::optional<ObjectRef> RunObjectDialog(uint8_t kind, int32_t index,
                                         const EditorApplication& editors, QWidget* parent) {
    if (!HasObjectDialog(kind) || !ObjectStore.HasArrays()) return std::nullopt;
    if (index >= 0 && !ObjectStore.Has(kind, index)) return std::nullopt;
    switch (kind) {
    case tabellaHtml:
        return Run(std::make_unique<TfTabs>(parent), index, &TfTabs::PrepareNewTable,
                   &TfTabs::SetTableIndex, [](TfTabs& d) { return d.TableRef(); });
    case inputStat:
        return Run(std::make_unique<TFstatic>(parent), index, &TFstatic::PrepareNewStaticElement,
                   &TFstatic::SetStaticElementIndex, [](TFstatic& d) { return d.StaticRef; });
    case inputDin:
        return Run(std::make_unique<TFdinam>(parent), index, &TFdinam::PrepareNewDynamicElement,
                   &TFdinam::SetDynamicElementIndex, [](TFdinam& d) { return d.DynamicRef; });
    case bottoneCGI:
        return Run(std::make_unique<TFbottone>(editors, parent), index,
                   &TFbottone::PrepareNewFormButton, &TFbottone::SetFormButtonIndex,
                   [](TFbottone& d) { return d.ButtonRef; });
    case inizioForm:
        return Run(std::make_unique<TFiniziof>(parent), index, &TFiniziof::PrepareNewFormStart,
                   &TFiniziof::SetFormStartIndex, [](TFiniziof& d) { return d.FormStartRef; });
    default:
        return Run(std::make_unique<TfMultiM>(editors, parent), index,
                   &TfMultiM::PrepareNewMultimedia, &TfMultiM::SetMultimediaIndex,
                   [](TfMultiM& d) { return d.MultimediaRef; });
    }
}

} // namespace tavo
