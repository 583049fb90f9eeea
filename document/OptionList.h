// The options of list, combo, radio and check fields: shown text, value and
// selection mark, three lines each.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// The longest text or value line an option keeps.
constexpr size_t MaxOptionLine = 254;

// Reads the option at `position` of `list` (read up to its first NUL) and moves
// `position` past its mark line. When one of its three lines lacks its LF,
// `position` becomes npos and the outputs are not all set: the option is
// incomplete and reading stops there. A CR before an LF is not part of the line.
void ReadOption(std::string_view list, size_t& position, std::string& text, size_t maxText,
                std::string& value, size_t maxValue, bool& selected);

// The two-line form of a single radio button or check box: the caption line,
// then the mark. True when the mark line ends with its LF and marks the option
// selected. Without an LF after the caption nothing is read.
bool ReadFirstOption(std::string_view list, std::string& caption, size_t maxLength);

// Whether a mark line marks its option selected: it begins with X, Y, x or y.
bool IsSelectionMark(std::string_view line);

struct OptionEntry {
    std::string text;
    std::string value;
    bool selected = false;
    bool operator==(const OptionEntry&) const = default;
};
// Every complete option of the list, in order.
std::vector<OptionEntry> ReadOptionList(std::string_view list);

} // namespace tavo
