// Objects made or edited through the dialog of their kind.
#include "app/ObjectCreation.h"

#include "app/EditorCommands.h"
#include "app/TFNewLink.h"
#include "app/logic/AppMessages.h"
#include "document/CommonServices.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"

#include <memory>
#include <optional>

namespace tavo {

namespace {

ObjectDialogs* g_dialogs = nullptr;

// Status of a URL once it is in use (any mark but the free one, 5).
constexpr uint8_t UrlInUse = 4;

const ExtensionTable MediaExtensions = {".WAV", ".MID", ".AVI", ".MOV"};

template <class T> void Assign(ObjectRecord& to, const ObjectRecord& from) {
    static_cast<T&>(to) = static_cast<const T&>(from);
}

// The whole record `from` into `to`, both of `kind`.
void AssignRecord(uint8_t kind, ObjectRecord& to, const ObjectRecord& from) {
    switch (kind) {
    case testoHtml: Assign<TPageRecord>(to, from); break;
    case internetLink: Assign<TUrlRecord>(to, from); break;
    case zipLink:
    case genLink: Assign<TFileLinkRecord>(to, from); break;
    case immagine: Assign<TImageRecord>(to, from); break;
    case mappaClic: Assign<TImageMapRecord>(to, from); break;
    case programma: Assign<TProgramRecord>(to, from); break;
    default: break;
    }
}

} // namespace

void NameObjectRecord(uint8_t kind, ObjectRecord& record, const std::string& name) {
    const std::string field = name.substr(0, kind == internetLink ? 127 : 75);
    switch (kind) {
    case testoHtml: static_cast<TPageRecord&>(record).Title.assign(field); break;
    case internetLink: static_cast<TUrlRecord&>(record).SetAddress(field); break;
    case zipLink:
    case genLink: static_cast<TFileLinkRecord&>(record).FileName.assign(field); break;
    case immagine:
    case mappaClic: static_cast<TImageRecord&>(record).Alias.assign(field); break;
    case programma: static_cast<TProgramRecord&>(record).Description.assign(field); break;
    default: break;
    }
}

ObjectDialogs& ObjectForms() { return g_dialogs ? *g_dialogs : ProgramObjectDialogs(); }

ObjectDialogs* SetObjectForms(ObjectDialogs* dialogs) {
    ObjectDialogs* previous = g_dialogs;
    g_dialogs = dialogs;
    return previous;
}

bool RunCreateDialog(uint8_t kind, ObjectRecord& record, int32_t index) {
    switch (kind) {
    case testoHtml:
        return ObjectForms().EditPageProperties(static_cast<TPageRecord&>(record), index);
    case internetLink: static_cast<TUrlRecord&>(record).Status = UrlInUse; return true;
    case zipLink:
    case genLink: {
        const std::optional<std::string> path =
            FNewLink ? FNewLink->ChooseImportFile(kind) : std::nullopt;
        if (!path) return false;
        auto& link = static_cast<TFileLinkRecord&>(record);
        link.SetSourcePath(*path);
        link.Status = static_cast<uint8_t>(ClassifyExtension(*path, MediaExtensions));
        return true;
    }
    case immagine:
    case mappaClic:
        return ObjectForms().EditPicture(kind, index, static_cast<TImageRecord&>(record));
    case programma:
        return ObjectForms().EditProgramLink(static_cast<TProgramRecord&>(record), index);
    default: return false;
    }
}

uint8_t ClipboardPicturePending = 0;
std::string ClipboardPicturePath;
uint8_t ClipArtPending = 1;

int32_t CreateObject(std::string& name, uint8_t kind) {
    int32_t result = -1;
    try {
        std::unique_ptr<ObjectRecord> made = CreateObjectRecord(kind);
        NameObjectRecord(kind, *made, name);
        if (RunCreateDialog(kind, *made, -1)) {
            const int32_t index = AllocObjectSlot(kind);
            AssignRecord(kind, ObjectStore.Record(kind, index), *made);
            if (kind == testoHtml) ObjectForms().RefreshKeywordManager();
            name = ObjectListName(kind, index);
            result = index;
        } else {
            ReleaseObjectData(kind, *made);
        }
    } catch (const ECreazioneTab&) {
        ShowInfo(CreationLimitMessage);
        return -1;
    }
    if (result != -1 && FNewLink) FNewLink->SetManagerMode();
    return result;
}

} // namespace tavo
