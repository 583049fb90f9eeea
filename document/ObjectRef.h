// Object kinds, object references and their text form in page markup.
#pragma once

#include "document/PString.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavo {

// The object kinds; the value is the kind byte of an ObjectRef and of the file's directory.
enum TOggettiWux : uint8_t {
    testoHtml = 0,
    internetLink = 1,
    zipLink = 2,
    genLink = 3,
    keyword = 4,
    immagine = 5,
    mappaClic = 6,
    programma = 7,
    tabellaHtml = 8,
    mappaFrame = 9,
    spazio0 = 10,
    spazio1 = 11,
    spazio2 = 12,
    spazio3 = 13,
    spazio4 = 14,
    spazio5 = 15,
    spazio6 = 16,
    spazio7 = 17,
    spazio8 = 18,
    formato = 19,
    inputStat = 20,
    inputDin = 21,
    bottoneCGI = 22,
    inizioForm = 23,
    multiMedia = 24,
    tohUltimo = 25,
    testoHtmlRtf = 26,
};

constexpr int ObjectKindCount = 27; // kinds 0-26 have an entry in the store

// Kind in bits 24-31, record index in bits 0-23.
using ObjectRef = uint32_t;

// Index part meaning "no object": a link whose target is not chosen yet.
constexpr uint32_t NoObjectIndex = 0xFFFFFF;

constexpr ObjectRef MakeObjectRef(uint8_t kind, uint32_t index) {
    return (static_cast<uint32_t>(kind) << 24) | (index & 0xFFFFFF);
}
constexpr uint8_t ObjectRefKind(ObjectRef ref) { return static_cast<uint8_t>(ref >> 24); }
constexpr uint32_t ObjectRefIndex(ObjectRef ref) { return ref & 0xFFFFFF; }

// "<$" + 8 hex digits + ">".
constexpr size_t ObjectTagLength = 11;
// Ends the visible text of a link.
inline constexpr const char* LinkEndMark = "<%>";

// Writes the 8 upper-case hex digits of `ref` to buffer[0..7]; no terminator.
void EncodeObjectRef(char* buffer, ObjectRef ref);

// The whole tag, "<$0800000A>" for table 10.
std::string MakeObjectTag(ObjectRef ref);

// Reads 8 hex digits (either case) after an optional leading '$'. `text` must
// hold them. A character that is not a hex digit counts as 0.
ObjectRef DecodeObjectRef(const char* text, int32_t& index, uint8_t& kind);

// Copies `source` upper-cased into `dest` up to and including `stop`, or up to
// the last character before the terminating NUL; returns the number of
// characters of that walk. At most `destCapacity` characters are written, so a
// caller with a small buffer learns the full length without an overrun.
int CopyToCharUpper(const char* source, char* dest, char stop, size_t destCapacity = SIZE_MAX);

// The same walk as CopyToCharUpper without copying.
int CountToChar(const char* text, char stop);

// The name field of record `index` of `kind` as stored (a fixed default keeps its padding
// NULs): page title, URL, file name, keyword, picture alias, program description, table,
// multitext and format name; empty for kinds without one. The record must exist.
std::string ObjectName(uint8_t kind, int32_t index);

// Cleans `name` of the markup characters $ & < > (each becomes '-'), then looks
// for a record of `kind` with exactly that name. Not found: -1, `name` keeps
// its cleaned text. Found: that index, and `name` becomes the default name
// "Oggetto <kind>:<n>" cut to `maxLength`, n the first number from the kind's
// record count on that names no record of the kind. Kinds without a name field
// (10-18, 20 and above) never match.
int32_t FindObjectByName(std::string& name, size_t maxLength, uint8_t kind);

// The name (a keyword's text, a page's title) of object `index` of `kind` as lists
// show it: up to its first NUL, the padding of a default name left out. Empty for
// kinds without a name field and for indices not in the store.
std::string ObjectListName(uint8_t kind, int32_t index);

// The look-up of FindObjectByName without the cleaning: for names whose markup characters
// belong to them (URLs).
int32_t FindNamedObject(std::string& name, size_t maxLength, uint8_t kind);

template <size_t N> int32_t FindObjectByName(PString<N>& name, uint8_t kind) {
    std::string s = name.str();
    int32_t r = FindObjectByName(s, N, kind);
    name.assign(s);
    return r;
}

} // namespace tavo
