// The web page loader: a web page, fetched, read from a file or handed in memory,
// becomes a page of the open hypertext; and the release of what that made.
#pragma once

#include "convert/HtmlImport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

// A page file is read up to one byte less than this.
constexpr size_t BrowseFileLimit = 32620;

// "Modo browse Internet disabilitato.\r\nPer abilitarlo scegliere Opzioni|Programma|Cambia|Editor"
extern const char* const BrowseDisabledMessage;
// "Il file è troppo grande: è stato troncato!"
extern const char* const BrowseFileTooLongMessage;
// "Pagina non disponibile!"
extern const char* const BrowsePageFailedMessage;

// Loads the page at `browseUrl`, or parses `html` with `browseUrl` as the base of
// its references, into a page slot of the store: its index, or -1. The objects it
// makes are listed in the context's LoadedObjectList, the page last.
int32_t LoadBrowsePage(BrowseContext& context, const std::string& browseUrl,
                       const std::string* html);

// Frees the listed objects: the pages (their text first), pictures, links, tables
// and form elements that the last load made.
void ReleaseBrowseObjects(const std::vector<ObjectRef>& loadedObjects);

} // namespace tavo
