// Reading a help macro.
#include "platform/core/HelpMacro.h"

#include "platform/core/TextCase.h"

namespace tavo {

HelpMacro ParseHelpMacro(std::string_view text) {
    HelpMacro m;
    const size_t lineEnd = text.find_first_of(std::string_view("\r\n\0", 3));
    if (lineEnd != std::string_view::npos) text = text.substr(0, lineEnd);
    const size_t blank = text.find(' ');
    m.verb = UpperCp1252(text.substr(0, blank));
    if (blank == std::string_view::npos) return m;
    const std::string_view rest = text.substr(blank + 1);
    const size_t last = rest.rfind(' ');
    if (last == std::string_view::npos) {
        m.file = m.page = std::string(rest);
    } else {
        m.file = std::string(rest.substr(0, last));
        m.page = std::string(rest.substr(last + 1));
    }
    return m;
}

} // namespace tavo
