// Following links and the object actions of the pop-ups.
#include "app/LinkFollowing.h"

#include "app/ProgramMode.h"
#include "app/StartupForms.h"
#include "app/TfPrinc.h"
#include "app/Tfprog.h"
#include "convert/UrlResolve.h"
#include "document/CommonServices.h"
#include "document/EditorEngine.h"
#include "document/EditorPopup.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"
#include "document/TagSearch.h"
#include "document/TextInsertion.h"
#include "document/TextPositions.h"
#include "document/view/TKVEdit.h"
#include "net/forms/TfPrendi.h"
#include "platform/ProgramStart.h"
#include "platform/core/Paths.h"
#include "platform/core/TextCase.h"

namespace tavo {

namespace {

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// The web view shows `address` once the editor's navigation timer fires; an editor
// without one (the preview panel's) does not jump. Only the page view's timer opens web
// pages: an address left waiting for another would be opened by the next page jump.
void BrowseLater(TfPrinc& main, TKVEdit& editor, const std::string& address) {
    PageJumpTimer* timer = editor.Engine().Setup.NavigationTimer;
    if (!timer || timer != main.LinkTimer()) return;
    BrowseUrl = address.substr(0, 255);
    timer->Arm(-2);
}

// The local file of a URL ("file://" taken off) or of a file link; empty for another kind
// or an object not in the store.
std::string LinkedFile(uint8_t kind, int32_t index) {
    if (!ObjectStore.Has(kind, index)) return "";
    if (kind == internetLink) return ToLocalPath(ObjectStore.Url(index).Address().substr(7));
    if (kind == zipLink || kind == genLink) return ObjectStore.FileLink(kind, index).SourcePath();
    return "";
}

// The name a copy is offered under: the record's own text without its folder.
std::string StoredName(uint8_t kind, int32_t index) {
    if (kind == internetLink) return FileNamePart(ObjectStore.Url(index).Address());
    return FileNamePart(ObjectStore.FileLink(kind, index).FileName.shown());
}

// `source` copied where the user chooses in the main window's save dialog.
void SaveCopy(TfPrinc& main, const char* title, const std::string& name,
              const std::string& source) {
    FileDialogRequest request;
    request.save = true;
    request.title = title;
    request.fileName = name;
    request.filter = "File di formato qualsiasi (*.*)|*.*";
    request.initialDir = DialogInitialDir;
    const std::optional<std::string> chosen = main.RunFileDialog(request);
    if (chosen) CopyFileChecked(source, *chosen);
}

// The row of the extensions table for `file`'s extension (without the dot, in either
// case); nullptr when it has no extension or no row names it.
const ExtensionRow* AssociatedProgram(const std::string& file) {
    const std::string name = FileNamePart(file);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size()) return nullptr;
    const std::string extension = UpperCp1252(name.substr(dot + 1));
    for (const ExtensionRow& row : ProgramSettings.Extensions)
        if (UpperCp1252(row.ext) == extension) return &row;
    return nullptr;
}

// The program dialog on program link `index`; in editor mode an OK changed the document.
bool AskForProgram(TfPrinc& main, int32_t index) {
    if (!RunProgramLinkDialog(ObjectStore.Program(index), index, &main)) return false;
    if (ProgramMode == EditorMode) main.DocumentModified = 1;
    return true;
}

} // namespace

bool HasNoExtension(std::string_view address) {
    for (size_t i = address.size(); i-- > 0;) {
        if (address[i] == '.') return false;
        if (address[i] == '/' || address[i] == '\\') return true;
    }
    return false;
}

UrlPlan PlanFollowUrl(const std::string& address, bool browse, bool preview) {
    if (StartsWith(address, "mailto:")) return {UrlStep::ShowAddress, address};
    if (StartsWith(address, "tavo:"))
        return preview ? UrlPlan{} : UrlPlan{UrlStep::OtherHypertext, address};
    if (StartsWith(address, "http://")) {
        if (browse && !preview) {
            std::string shown = address;
            if (EnsureHostSlash(shown, 255) || GetUpperExtension(address) == ".HTM" ||
                HasNoExtension(address))
                return {UrlStep::WebView, shown};
        }
        return {UrlStep::FetchDialog, address};
    }
    if (StartsWith(address, "file://")) {
        if (preview) return {};
        if (GetUpperExtension(address) == ".HTM") return {UrlStep::WebView, address};
        return {UrlStep::AssociatedProgram, address};
    }
    return {UrlStep::NotUnderstood, address};
}

void GPSeguiLink(TfPrinc& main, TKVEdit& editor) {
    EditorEngine& e = editor.Engine();
    const int at = e.PopupLinkChar;
    if (!e.Text || at < 0 || at + static_cast<int>(ObjectTagLength) > TextLength(e) ||
        !IsObjectTagText(e.Text + at)) {
        ShowInfo("Error in GPSeguiLink");
        return;
    }
    CurrentObjectRef = DecodeObjectRef(e.Text + at + 1, CurrentObjectIndex, CurrentObjectKind);
    CurrentObjectTag = static_cast<int16_t>(at);
    switch (CurrentObjectKind) {
    case testoHtml: DeferPageJump(e, CurrentObjectIndex); break;
    case internetLink: FollowUrl(main, editor); break;
    case zipLink:
    case genLink: OpenWithAssociatedProgram(main); break;
    case programma:
        if (!ObjectStore.Has(programma, CurrentObjectIndex) ||
            !AskForProgram(main, CurrentObjectIndex))
            break;
        if (RunCommandLine(ObjectStore.Program(CurrentObjectIndex).CommandLine.str()) !=
            StartResult::Started)
            ShowInfo("Errore nell'esecuzione");
        break;
    default: ShowInfo("Error in GPSeguiLink"); break;
    }
}

void FollowUrl(TfPrinc& main, TKVEdit& editor) {
    if (!ObjectStore.Has(internetLink, CurrentObjectIndex)) return;
    const UrlPlan plan =
        PlanFollowUrl(ObjectStore.Url(CurrentObjectIndex).Address(), ProgramSettings.Browse,
                      editor.Engine().Setup.Mode == ModePreview);
    switch (plan.step) {
    case UrlStep::Nothing: break;
    case UrlStep::ShowAddress: ShowInfo("Questo link punta a:\r" + plan.address); break;
    case UrlStep::OtherHypertext: main.FollowHypertextLink(plan.address); break;
    case UrlStep::WebView: BrowseLater(main, editor, plan.address); break;
    case UrlStep::FetchDialog: {
        TfPrendi fetch(&main);
        fetch.SetInitialUrl(plan.address);
        if (fetch.exec() == TfPrendi::BrowserResult) BrowseLater(main, editor, plan.address + "/");
        break;
    }
    case UrlStep::AssociatedProgram: OpenWithAssociatedProgram(main); break;
    case UrlStep::NotUnderstood: ShowInfo("Non riesco a interpretare: " + plan.address); break;
    }
}

void OpenWithAssociatedProgram(TfPrinc& main) {
    const std::string file = LinkedFile(CurrentObjectKind, CurrentObjectIndex);
    if (file.empty()) return;
    const std::string name = FileNamePart(file);
    if (name.find('.') == std::string::npos) return;
    const ExtensionRow* row = AssociatedProgram(file);
    if (!row) {
        SaveLinkedFile(main);
        return;
    }
    // The file is one argument of the program, whatever characters its name holds; a name
    // that starts with '-' is given as "./" + name, so the program cannot take it for one of
    // its options.
    const std::string argument = file[0] == '-' ? "./" + file : file;
    if (RunProgram(row->path, {argument}) != StartResult::Started)
        ShowInfo("Errore eseguendo: " + row->path + " " + file);
}

void SaveLinkedFile(TfPrinc& main) {
    const std::string source = LinkedFile(CurrentObjectKind, CurrentObjectIndex);
    if (source.empty()) return;
    SaveCopy(main, "Questo link punta ad un file: scegli dove salvarlo.",
             StoredName(CurrentObjectKind, CurrentObjectIndex), source);
}

void SaveImageAs(TfPrinc& main) {
    if ((CurrentObjectKind != immagine && CurrentObjectKind != mappaClic) ||
        !ObjectStore.Has(CurrentObjectKind, CurrentObjectIndex))
        return;
    const TImageRecord& picture = ObjectStore.Image(CurrentObjectKind, CurrentObjectIndex);
    SaveCopy(main, "Scegli dove salvare l'immagine:", FileNamePart(picture.Path.shown()),
             picture.SourcePath());
}

void RunProgramObject(TfPrinc& main) {
    if (!ObjectStore.Has(programma, CurrentObjectIndex)) return;
    const std::string command = ObjectStore.Program(CurrentObjectIndex).CommandLine.str();
    switch (RunCommandLine(command)) {
    case StartResult::NoCommand:
    case StartResult::FileNotFound:
    case StartResult::PathNotFound: AskForProgram(main, CurrentObjectIndex); break;
    case StartResult::Started:
    case StartResult::Failed: break;
    }
}

} // namespace tavo
