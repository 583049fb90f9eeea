// The words of a help macro as the reader's help server reads them.
#pragma once

#include <string>
#include <string_view>

namespace tavo {

// The first line of a help macro: verb, blank, file, blank, page.
struct HelpMacro {
    std::string verb; // upper-cased
    std::string file; // everything between the verb and the last blank
    std::string page; // after the last blank (the whole rest when there is none)
};

// Folder and file names may hold blanks, so the page is what follows the last
// blank; nothing is cut from the file.
HelpMacro ParseHelpMacro(std::string_view text);

} // namespace tavo
