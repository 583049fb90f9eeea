// The object usage search without its widgets: which pages use an object.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavo {

// "Cerca tutte le pagine che..."
extern const char* const UsageSearchCaption;
// The eight kinds the search offers, item n for kind n.
extern const char* const UsageSearchKinds[8];
// "Nessuna pagina trovata."
extern const char* const NoPageFoundText;

// The tag a page holds where it uses the object: "<$" + kind + index in hex + ">".
std::string UsageTag(uint8_t kind, int32_t index);

// Whether `page` uses object `index` of `kind`: a keyword by one of its slots, any
// other kind by its tag in the page's stored text.
bool PageUses(int32_t page, uint8_t kind, int32_t index);

// How a search reports as it goes.
struct UsageScanHooks {
    // Asked before each page; true ends the search.
    std::function<bool()> stopRequested;
    // After each page: pages examined × 100 div page count.
    std::function<void(int percent)> progress;
    // A page found, as soon as it is found.
    std::function<void(int32_t page)> found;
};

// Every page, in index order, that uses the object, until a stop is asked for.
std::vector<int32_t> FindPagesUsing(uint8_t kind, int32_t index, const UsageScanHooks& hooks);

} // namespace tavo
