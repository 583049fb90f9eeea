// The program's role and ways of working, and the page on show: state for the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavo {

enum TProgramMode : uint8_t {
    ReaderProgram = 0, // the executable runs as the reader: no editing at all
    ReaderView = 1,    // the editor program shows the hypertext as a reader would
    EditorMode = 2,    // editing allowed
    WebBrowsing = 4,   // web pages are fetched and shown as pages
};

extern TProgramMode ProgramMode;
// 1 writing, 0 following links; only EditorMode lets it be 1.
extern uint8_t WritingMode;
// The index of the shown page.
extern int16_t CurrentPage;
// 0 while a page view is being built, 1 when it is complete.
extern uint8_t PageReady;
// The address to browse next; empty when none is pending.
extern std::string BrowseUrl;
// The page and the mode shown when web browsing began.
extern int32_t PageBeforeBrowse;
extern TProgramMode ModeBeforeBrowse;

// Appends "/" to an "http://" address whose host has no path after it, within
// `maxLength` characters; true when it did.
bool EnsureHostSlash(std::string& address, size_t maxLength);

// True when the executable's file name (without folder), upper-cased, is that of the
// reader: "TAVORD.EXE", or "TAVORD" as it is installed here.
bool IsReaderExecutable(std::string_view executablePath);

} // namespace tavo
