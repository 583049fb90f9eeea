// The option grids of the form-element dialogs.
#include "app/logic/OptionGrid.h"

namespace tavo {

std::string OptionsCutMessage(int kept) {
    return "Le opzioni superano la dimensione massima di un elemento: sono state "
           "memorizzate solo le prime " +
           std::to_string(kept) + ".";
}

OptionBlock OptionRowsToBlock(const std::vector<OptionRow>& rows) {
    OptionBlock block;
    for (const OptionRow& row : rows) {
        const size_t size = row[0].size() + row[1].size() + row[2].size() + 3;
        if (block.text.size() + size > MaxBlockText) {
            block.cut = true;
            break;
        }
        for (const std::string& cell : row) block.text.append(cell).push_back('\n');
        ++block.options;
    }
    return block;
}

void FillOptionRows(std::string_view block, std::vector<OptionRow>& rows) {
    block = block.substr(0, block.find('\0'));
    size_t pos = 0;
    for (OptionRow& row : rows) {
        for (std::string& cell : row) {
            const size_t lf = block.find('\n', pos);
            if (lf == std::string_view::npos) return;
            std::string_view line = block.substr(pos, lf - pos);
            // All CRs before the LF go: a cell kept ending in CR would lose it at the next
            // reading, so the element would change at every OK.
            while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            cell.assign(line);
            pos = lf + 1;
        }
    }
}

} // namespace tavo
