// The names the object lists of the dialogs show: one entry per record of a kind, free
// ones included, so that entry i is record i.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

// Pages by title, links by address or file, keywords by their text, pictures and maps by
// alias, program links by description; kinds from 8 on have no names to list.
std::vector<std::string> ObjectNames(uint8_t kind);

} // namespace tavo
