// The normalising copy through which page text is stored, loaded, pasted and exported.
#pragma once

#include "document/PageMarkup.h"

#include <cstdint>
#include <string>

namespace tavo {

// Copies the zero-terminated `source` into `dest` (PageBufferSize bytes),
// keeping the known tags in upper case, balancing spans and table cell marks
// and overwriting redundant tags with TABs. Returns the bytes written, the NUL
// included; the result never exceeds PageBufferSize: when the copy reaches the
// end of the buffer the rest of the source is cut, room being kept for the
// closing tags and the missing cell marks that end it.
//
// processObjects: object tags are checked against the object store and tables
// are balanced; without it only picture and map tags are kept.
// cloneObjects: every table, form element and multimedia object met is copied
// into a new record, and its tag in `source` is rewritten to name the copy.
uint16_t NormalizeMarkup(char* source, char* dest, bool processObjects, bool cloneObjects);

// The same copy from and to strings; `source` is rewritten in place as above
// and is read up to its first NUL.
std::string NormalizeMarkup(std::string& source, bool processObjects, bool cloneObjects);

} // namespace tavo
