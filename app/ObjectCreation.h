// Objects made or edited through the dialog of their kind: pages, links, embedded files,
// pictures, maps and program links.
#pragma once

#include "document/Records.h"

#include <cstdint>
#include <string>

namespace tavo {

// The dialogs of other parts of the program that objects are made and edited with, and the
// keyword manager that follows new pages. The program answers them in one place
// (app/EditorCommands.cpp); a test may put its own in their place.
class ObjectDialogs {
public:
    virtual ~ObjectDialogs() = default;
    // The page properties form on `page`, object `index` (-1: a page being made). True on OK.
    virtual bool EditPageProperties(TPageRecord& page, int32_t index) = 0;
    // The picture and map dialog on a picture (kind 5) or a map (kind 6). True on OK.
    virtual bool EditPicture(uint8_t kind, int32_t index, TImageRecord& picture) = 0;
    // The program link dialog. True on OK.
    virtual bool EditProgramLink(TProgramRecord& program, int32_t index) = 0;
    // The keyword manager shown, or brought to the front when it is.
    virtual void ShowKeywordManager() = 0;
    // The keyword manager's page lists follow a page made or renamed.
    virtual void RefreshKeywordManager() = 0;
};

// The dialogs in use: the program's unless a test put others.
ObjectDialogs& ObjectForms();
// Puts `dialogs` in use (nullptr: the program's again); returns those it replaces.
ObjectDialogs* SetObjectForms(ObjectDialogs* dialogs);

// Runs the dialog of `kind` on `record`, object `index` of the store (-1: one being made):
// the page properties (0), none for a URL (1, which is in use at once), the import-file
// dialog for embedded files (2, 3), the picture and map dialog (5, 6), the program link
// dialog (7). True when the dialog ended with OK; keywords (4) and other kinds give false.
bool RunCreateDialog(uint8_t kind, ObjectRecord& record, int32_t index);

// `name` into the name field of `record`, of kind 0-3 or 5-7: at most 127 characters of a
// URL, 75 of the others.
void NameObjectRecord(uint8_t kind, ObjectRecord& record, const std::string& name);

// Makes an object of kind 0-3 or 5-7 named `name` through its dialog: a record of the
// kind's defaults is filled by the dialog and, on OK, takes a slot of the store. Its index,
// or -1 when none was made (the dialog cancelled, or no record to be had: then the limit
// message); `name` receives the stored name. The object manager follows every new object.
int32_t CreateObject(std::string& name, uint8_t kind);

// A picture pasted from the clipboard is being made: the picture dialog takes its file
// (at most 79 characters) in place of asking for one.
extern uint8_t ClipboardPicturePending;
extern std::string ClipboardPicturePath;
// Set at program start: the first picture dialog that finds no file of its object's opens
// on the work folder's "clipart" folder.
extern uint8_t ClipArtPending;

} // namespace tavo
