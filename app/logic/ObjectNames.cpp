// The names the object lists of the dialogs show.
#include "app/logic/ObjectNames.h"

#include "document/ObjectStore.h"

namespace tavo {

namespace {
// Lists the records of one kind by a text each, taken from the field that NameOf picks for that
// kind. No index is skipped, so a list position can be used directly as a record index.
std::string NameOf(uint8_t kind, int32_t i) {
    switch (kind) {
    case testoHtml: return ObjectStore.Page(i).Title.shown();
    case internetLink: return ObjectStore.Url(i).Url.shown();
    case zipLink:
    case genLink: return ObjectStore.FileLink(kind, i).FileName.shown();
    case keyword: return ObjectStore.Keyword(i).Keyword.shown();
    case immagine:
    case mappaClic: return ObjectStore.Image(kind, i).Alias.shown();
    case programma: return ObjectStore.Program(i).Description.shown();
    default: return {};
    }
}
} // namespace

std::vector<std::string> ObjectNames(uint8_t kind) {
    std::vector<std::string> names;
    // Higher kinds leave before the store is asked for a count.
    if (kind > programma) return names;
    for (int32_t i = 0; i < ObjectStore.Count(kind); ++i) names.push_back(NameOf(kind, i));
    return names;
}

} // namespace tavo
