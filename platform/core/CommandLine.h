// Command texts (a program and its arguments in one line, as settings and documents
// store them) split into an argument list that is run without a shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// Words separated by blanks or tabs; a double-quoted stretch is one word, quotes
// removed. No other character has a meaning: nothing is expanded or substituted.
std::vector<std::string> SplitCommandLine(std::string_view text);

} // namespace tavo
