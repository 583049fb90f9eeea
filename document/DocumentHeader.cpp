// The header record of a document file.
#include "document/DocumentHeader.h"

#include "document/Bytes.h"

#include <algorithm>
#include <cstring>

namespace tavo {

TDocumentHeader DocHeader;

void TDocumentHeader::Reset() {
    Magic = {'Z', 'E', 'R', 'B'};
    Title.assign("Senza titolo");
    Authors.fill('\0');
    Version = CurrentVersion;
    FormatWord = 1;
    ReadOnly = 0;
    IndexPage = 0;
    CoverPage = 0;
    SaveCounter = 0;
    ShowIndexButton = 1;
    ShowSearchButton = 1;
    ShowHelpButton = 1;
    HideCoverButton = 0;
    Reserved1640 = 0;
    NoReaderButtons = 0;
    FixedFace.assign("Courier New");
    ProportionalFace.assign("Times New Roman");
    Reserved1722.fill(0);
}

std::string TDocumentHeader::AuthorsText() const {
    const char* end = std::find(Authors.begin(), Authors.end(), '\0');
    return std::string(Authors.begin(), end);
}

void TDocumentHeader::SetAuthorsText(std::string_view text) {
    Authors.fill('\0');
    std::copy_n(text.data(), std::min(text.size(), AuthorsMaxText), Authors.begin());
}

void TDocumentHeader::Read(const uint8_t* p) {
    std::memcpy(Magic.data(), p, 4);
    Title.read(p + 4);
    std::memcpy(Authors.data(), p + 84, AuthorsSize);
    Version = GetU8(p, 1620);
    FormatWord = GetI16(p, 1621);
    ReadOnly = GetU8(p, 1623);
    IndexPage = GetI32(p, 1624);
    CoverPage = GetI32(p, 1628);
    SaveCounter = GetI32(p, 1632);
    ShowIndexButton = GetU8(p, 1636);
    ShowSearchButton = GetU8(p, 1637);
    ShowHelpButton = GetU8(p, 1638);
    HideCoverButton = GetU8(p, 1639);
    Reserved1640 = GetU8(p, 1640);
    NoReaderButtons = GetU8(p, 1641);
    FixedFace.read(p + 1642);
    ProportionalFace.read(p + 1682);
    std::memcpy(Reserved1722.data(), p + 1722, Reserved1722.size());
}

void TDocumentHeader::Write(uint8_t* p) const {
    std::memcpy(p, Magic.data(), 4);
    Title.write(p + 4);
    std::memcpy(p + 84, Authors.data(), AuthorsSize);
    PutU8(p, 1620, Version);
    PutI16(p, 1621, FormatWord);
    PutU8(p, 1623, ReadOnly);
    PutI32(p, 1624, IndexPage);
    PutI32(p, 1628, CoverPage);
    PutI32(p, 1632, SaveCounter);
    PutU8(p, 1636, ShowIndexButton);
    PutU8(p, 1637, ShowSearchButton);
    PutU8(p, 1638, ShowHelpButton);
    PutU8(p, 1639, HideCoverButton);
    PutU8(p, 1640, Reserved1640);
    PutU8(p, 1641, NoReaderButtons);
    FixedFace.write(p + 1642);
    ProportionalFace.write(p + 1682);
    std::memcpy(p + 1722, Reserved1722.data(), Reserved1722.size());
}

} // namespace tavo
