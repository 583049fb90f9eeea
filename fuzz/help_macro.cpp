// Help macros as another program may send them to the reader.
#include "platform/core/HelpMacro.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tavo::HelpMacro m = tavo::ParseHelpMacro(text);
    // The parts come from the first line and never hold its break.
    const size_t line = text.find_first_of(std::string_view("\r\n\0", 3));
    const size_t lineLength = line == std::string_view::npos ? size : line;
    if (m.verb.find(' ') != std::string::npos) std::abort();
    if (m.page.find(' ') != std::string::npos) std::abort();
    if (m.verb.size() + m.file.size() > lineLength) std::abort();
    return 0;
}
