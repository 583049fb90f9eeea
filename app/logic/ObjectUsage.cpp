// The object usage search without its widgets.
#include "app/logic/ObjectUsage.h"

#include "document/ObjectRef.h"
#include "document/ObjectStore.h"

#include <algorithm>
#include <cstring>

namespace tavo {

// Searches the pages for those that use a given object. FindPagesUsing walks them in index order
// and lets PageUses decide on each, calling the hooks between steps within the same loop; a hook
// left empty is skipped.
const char* const UsageSearchCaption = "Cerca tutte le pagine che...";
const char* const UsageSearchKinds[8] = {
    "...contengono link alla pagina sottostante",  "...contengono la seguente URL in internet",
    "...contengono il seguente link a file .zip ", "...contengono il seguente link a file generico",
    "...contengono le seguenti keyword",           "...contengono la seguente immagine",
    "...contengono la seguente mappa cliccabile",  "...contengono il seguente link a programma",
};
const char* const NoPageFoundText = "Nessuna pagina trovata.";

std::string UsageTag(uint8_t kind, int32_t index) {
    return MakeObjectTag(MakeObjectRef(kind, static_cast<uint32_t>(index)));
}

bool PageUses(int32_t page, uint8_t kind, int32_t index) {
    if (!ObjectStore.Has(testoHtml, page)) return false;
    const TPageRecord& p = ObjectStore.Page(page);
    // Keywords are matched by index in the page's slots, so the page's text plays no part.
    if (kind == keyword)
        return std::find(p.Keywords.begin(), p.Keywords.end(), index) != p.Keywords.end();
    if (p.Text.empty()) return false;
    return std::strstr(p.Markup(), UsageTag(kind, index).c_str()) != nullptr;
}

std::vector<int32_t> FindPagesUsing(uint8_t kind, int32_t index, const UsageScanHooks& hooks) {
    std::vector<int32_t> pages;
    const int32_t count = ObjectStore.Count(testoHtml);
    for (int32_t page = 0; page < count; ++page) {
        // A stop keeps the pages found so far, and the page about to be examined is left out.
        if (hooks.stopRequested && hooks.stopRequested()) break;
        if (PageUses(page, kind, index)) {
            pages.push_back(page);
            if (hooks.found) hooks.found(page);
        }
        // Multiplying before dividing keeps the steps: 3 pages report 33, 66 and 100. The count
        // cannot be zero inside the loop.
        if (hooks.progress) hooks.progress((page + 1) * 100 / count);
    }
    return pages;
}

} // namespace tavo
