// Following the link or object under a click: a page, an address by its scheme (web view,
// another hypertext, a mail address, a local file), a linked file with the program of its
// extension, a program link run; and the files of links and pictures saved elsewhere.
// Each acts on the object of the last click (CurrentObjectKind, CurrentObjectIndex).
#pragma once

#include <string>
#include <string_view>

namespace tavo {

class TKVEdit;
class TfPrinc;

// What an address asks for.
enum class UrlStep {
    Nothing,
    ShowAddress,       // a mail address: said, nothing else
    OtherHypertext,    // "tavo:": the page of another hypertext
    WebView,           // shown in the web view
    FetchDialog,       // the fetch dialog, starting at the address
    AssociatedProgram, // a local file, opened with its extension's program
    NotUnderstood,
};
struct UrlPlan {
    UrlStep step = UrlStep::Nothing;
    std::string address; // for the web view with the "/" a bare host is given
};

// `browse`: web addresses may be shown in the web view; `preview`: the editor is the
// preview panel's, which follows no address.
UrlPlan PlanFollowUrl(const std::string& address, bool browse, bool preview);

// True when, scanning from the end, a '/' or '\' comes before any '.'.
bool HasNoExtension(std::string_view address);

// The link whose tag starts at the editor's PopupLinkChar, followed by its kind.
void GPSeguiLink(TfPrinc& main, TKVEdit& editor);
// The URL object, followed by its scheme.
void FollowUrl(TfPrinc& main, TKVEdit& editor);
// The file of a URL (a "file://" address) or file link, opened with the program the
// extensions table gives; offered for saving when the table has none.
void OpenWithAssociatedProgram(TfPrinc& main);
// A copy of the file of a URL or file link, where the user chooses.
void SaveLinkedFile(TfPrinc& main);
// A copy of a picture's or map's file, where the user chooses.
void SaveImageAs(TfPrinc& main);
// The program link's command run; its dialog asks for the program where there is none or
// it is not found.
void RunProgramObject(TfPrinc& main);

} // namespace tavo
