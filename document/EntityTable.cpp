// Character entities of page markup: the name table, decoding, escaping of typed text.
#include "document/EntityTable.h"

#include "document/CommonServices.h"
#include "platform/core/Windows1252.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tavo {

const char EntityTable[EntityCount][EntityNameSlot] = {
    "quot",   "amp",    "lt",     "gt",                                             // 34 38 60 62
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   // 160
    "uml",    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "hibar",  // 168
    "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", // 176
    "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", // 184
    "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", // 192
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   // 200
    "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  // 208
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  // 216
    "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", // 224
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   // 232
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", // 240
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",   // 248
};

unsigned char EntityCharacter(int entry) {
    static constexpr unsigned char first[4] = {34, 38, 60, 62};
    return entry < 4 ? first[entry] : static_cast<unsigned char>(entry + 156);
}

unsigned char DecodeEntity(const char* text, int& length) {
    unsigned char c = ' ';
    length = 1;
    if (text[1] == '#') {
        // A numeric reference, decimal or (as web pages of today write them) hexadecimal
        // after 'x', names a code point: up to 255 it is that byte, as the documents'
        // code page has it; above, the code page's byte for it where there is one (the
        // quotes and dashes of typeset text), else a blank in its place. A '#' without
        // a digit after it is taken as an unknown name: only the '&' is consumed.
        const bool hex = text[2] == 'x' || text[2] == 'X';
        const int first = hex ? 3 : 2;
        const int base = hex ? 16 : 10;
        // Seven decimal or six hexadecimal digits reach the last code point; more stay text.
        const int most = hex ? 6 : 7;
        uint32_t value = 0;
        int digits = 0;
        for (; digits < most; ++digits) {
            const char d = text[first + digits];
            if (!(hex ? std::isxdigit(static_cast<unsigned char>(d)) : d >= '0' && d <= '9')) break;
            value = value * uint32_t(base) + uint32_t(HexDigitValue(d));
        }
        if (digits > 0) {
            // Code 0 stays a blank: a NUL would end the text it is put in.
            if (value >= 1 && value <= 255) c = static_cast<unsigned char>(value);
            else if (const int byte = UnicodeToWindows1252(value); byte > 0) c = uint8_t(byte);
            length = first + digits;
        }
    } else {
        // No name is empty, so only the names with the text's first letter can match,
        // tried in table order; the painter decodes every entity of every line it walks.
        struct Names {
            std::array<std::vector<uint8_t>, 256> byFirst;
            std::array<uint8_t, EntityCount> length{};
        };
        static const Names names = [] {
            Names n;
            for (int i = 0; i < EntityCount; ++i) {
                n.byFirst[static_cast<unsigned char>(EntityTable[i][0])].push_back(uint8_t(i));
                n.length[i] = static_cast<uint8_t>(std::strlen(EntityTable[i]));
            }
            return n;
        }();
        for (const uint8_t i : names.byFirst[static_cast<unsigned char>(text[1])]) {
            const size_t n = names.length[i];
            if (std::strncmp(text + 1, EntityTable[i], n) == 0) {
                c = EntityCharacter(i);
                length = static_cast<int>(1 + n);
                break;
            }
        }
    }
    if (text[length] == ';') ++length;
    return c;
}

std::string EscapeChar(unsigned char c, size_t maxLength) {
    std::string s;
    switch (c) {
    case '&': s = "&amp;"; break;
    case '>': s = "&gt;"; break;
    case '<': s = "&lt;"; break;
    default:
        // A NUL would end the page text where it is inserted; DEL, like the other
        // control characters, is no text.
        if (c <= 31 || c == 127) return s;
        s.assign(1, static_cast<char>(c));
    }
    if (s.size() > maxLength) s.resize(maxLength);
    return s;
}

std::string EscapeSearchText(std::string_view text, size_t maxLength) {
    std::string out;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c <= ' ') continue;
        out += EscapeChar(c);
        if (out.size() >= maxLength) break;
    }
    if (out.size() > maxLength) out.resize(maxLength);
    return out;
}

} // namespace tavo
