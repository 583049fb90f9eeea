// Reading option lists.
#include "document/OptionList.h"

#include <algorithm>

namespace tavo {

namespace {

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// The line at `pos` without its line end, and `pos` past its LF; false when no LF ends it.
bool NextLine(std::string_view list, size_t& pos, std::string_view& line) {
    const size_t lf = list.find('\n', pos);
    if (lf == std::string_view::npos) return false;
    line = list.substr(pos, lf - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = lf + 1;
    return true;
}

std::string Cut(std::string_view line, size_t max) {
    return std::string(line.substr(0, std::min(max, MaxOptionLine)));
}

} // namespace

bool IsSelectionMark(std::string_view line) {
    return !line.empty() && (line[0] == 'X' || line[0] == 'Y' || line[0] == 'x' || line[0] == 'y');
}

void ReadOption(std::string_view list, size_t& position, std::string& text, size_t maxText,
                std::string& value, size_t maxValue, bool& selected) {
    list = UpToNul(list);
    std::string_view line;
    if (position > list.size() || !NextLine(list, position, line)) {
        position = std::string_view::npos;
        return;
    }
    text = Cut(line, maxText);
    if (!NextLine(list, position, line)) {
        position = std::string_view::npos;
        return;
    }
    value = Cut(line, maxValue);
    if (!NextLine(list, position, line)) {
        position = std::string_view::npos;
        return;
    }
    selected = IsSelectionMark(line);
}

bool ReadFirstOption(std::string_view list, std::string& caption, size_t maxLength) {
    list = UpToNul(list);
    size_t pos = 0;
    std::string_view line;
    if (!NextLine(list, pos, line)) return false;
    caption = Cut(line, maxLength);
    return NextLine(list, pos, line) && IsSelectionMark(line);
}

std::vector<OptionEntry> ReadOptionList(std::string_view list) {
    std::vector<OptionEntry> options;
    for (size_t pos = 0;;) {
        OptionEntry o;
        ReadOption(list, pos, o.text, MaxOptionLine, o.value, MaxOptionLine, o.selected);
        if (pos == std::string_view::npos) return options;
        options.push_back(std::move(o));
    }
}

} // namespace tavo
