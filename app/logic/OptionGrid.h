// The option grids of the form-element dialogs: rows of three cells (the text shown,
// the value sent, the selection mark) to and from an option list.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

using OptionRow = std::array<std::string, 3>;

// The most text a block holds, its NUL not counted.
constexpr size_t MaxBlockText = 32639;

// "Le opzioni superano la dimensione massima: sono state memorizzate solo le prime ..."
std::string OptionsCutMessage(int kept);

struct OptionBlock {
    std::string text; // every cell followed by LF
    int options = 0;  // the rows kept whole
    bool cut = false; // a row did not fit, and neither did any after it
};

// The rows as an option list. A row is kept only whole: the rows after the first one
// that would bring the text past the block's size are left out, so cells never shift
// into another row's place and the option count matches the text.
OptionBlock OptionRowsToBlock(const std::vector<OptionRow>& rows);

// Fills the cells row by row, column by column, each with the text up to the next LF
// (the CRs before it dropped); once no LF is left the remaining cells keep their text.
void FillOptionRows(std::string_view block, std::vector<OptionRow>& rows);

} // namespace tavo
