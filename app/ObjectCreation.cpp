// Objects made or edited through the dialog of their kind.
#include "app/ObjectCreation.h"

#include "app/TFParsNewText.h"
#include "app/logic/AppMessages.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"

#include <memory>

namespace tavo {

bool RunCreateDialog(uint8_t kind, ObjectRecord& record, int32_t index) {
    if (kind == testoHtml && FParsNewText) {
        FParsNewText->SetPageRecord(static_cast<TPageRecord&>(record), index);
        return FParsNewText->exec() == QDialog::Accepted;
    }
    ShowNotAvailableYet();
    return false;
}

int32_t CreateObject(std::string& name, uint8_t kind) {
    try {
        std::unique_ptr<ObjectRecord> made = CreateObjectRecord(kind);
        if (kind == testoHtml) static_cast<TPageRecord&>(*made).Title.assign(name);
        if (!RunCreateDialog(kind, *made, -1)) {
            ReleaseObjectData(kind, *made);
            return -1;
        }
        const int32_t index = AllocObjectSlot(kind);
        if (kind == testoHtml) {
            TPageRecord& page = ObjectStore.Page(index);
            page = static_cast<TPageRecord&>(*made);
            name = page.Title.str();
        }
        return index;
    } catch (const ECreazioneTab&) {
        ShowInfo(CreationLimitMessage);
        return -1;
    }
}

} // namespace tavo
