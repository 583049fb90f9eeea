// The header record of a document file, 1978 bytes.
#pragma once

#include "document/PString.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavo {

struct TDocumentHeader {
    static constexpr size_t Size = 1978;
    static constexpr size_t AuthorsSize = 1536;
    static constexpr size_t AuthorsMaxText = 1534;
    static constexpr uint8_t CurrentVersion = 24;

    // 0: "ZERB". The magic is written as five bytes, its NUL then overwritten by
    // the title's length byte; a magic read from a file is kept as read.
    std::array<char, 4> Magic{'Z', 'E', 'R', 'B'};
    PString<79> Title;                       // 4
    std::array<char, AuthorsSize> Authors{}; // 84: zero-terminated authors and notes
    uint8_t Version = CurrentVersion;        // 1620
    int16_t FormatWord = 1;                  // 1621: must be 1
    uint8_t ReadOnly = 0;                    // 1623: opens in reader view
    int32_t IndexPage = 0;                   // 1624
    int32_t CoverPage = 0;                   // 1628
    int32_t SaveCounter = 0;                 // 1632
    uint8_t ShowIndexButton = 1;             // 1636 "Sommario"
    uint8_t ShowSearchButton = 1;            // 1637 "Cerca"
    uint8_t ShowHelpButton = 1;              // 1638 "Guida"
    uint8_t HideCoverButton = 0;             // 1639 "Copertina", 1 = hidden
    uint8_t Reserved1640 = 0;                // 1640
    uint8_t NoReaderButtons = 0;             // 1641
    PString<39> FixedFace;                   // 1642 (TT, PRE)
    PString<39> ProportionalFace;            // 1682
    std::array<uint8_t, 256> Reserved1722{}; // 1722

    TDocumentHeader() { Reset(); }

    // The defaults of a new document.
    void Reset();

    // The authors text up to its NUL.
    std::string AuthorsText() const;
    // Sets the authors text, cut to 1534 characters, the rest NUL.
    void SetAuthorsText(std::string_view text);

    void Read(const uint8_t* p);  // Size bytes
    void Write(uint8_t* p) const; // Size bytes
};

// The header of the open document.
extern TDocumentHeader DocHeader;

} // namespace tavo
