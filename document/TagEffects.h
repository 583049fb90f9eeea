// What a tag of page markup does to the text after it: the one reading of tags that the
// layout and the painting share (font, style, colour, alignment, lists, breaks).
#pragma once

#include "document/CommonServices.h"
#include "document/ProgramSettings.h"

#include <cstdint>
#include <string_view>

namespace tavo {

enum class TagEffect : uint8_t {
    None,
    Object,  // "<$" + eight hexadecimal digits + ">"
    LinkEnd, // "<%>"
    Bold,
    BoldEnd,
    Italic,
    ItalicEnd,
    Teletype,
    TeletypeEnd,
    Pre,
    PreEnd,
    FontSize,  // `size` holds the size index 0-6
    FontColor, // `color` holds the colour
    AlignCentre,
    AlignLeft,
    AlignRight,
    Break, // BR
    Rule,  // HR
    ListItem,
    ListStart,
    ListEnd,
    CellEnd, // TF or TE
};

struct TagMeaning {
    TagEffect effect = TagEffect::None;
    uint8_t size = 0;
    uint32_t color = 0;
};

inline bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// An object tag is "<$", eight hexadecimal digits and '>'; anything shorter or malformed
// is an ordinary tag, so no digit is read past the text.
inline bool IsObjectTag(const char* t) {
    for (int i = 2; i < 10; ++i)
        if (!IsHexDigit(t[i])) return false;
    return t[10] == '>';
}

// The tag at `t` (starting with '<'), `len` characters long. Tags are told apart by their
// first letters, as the normalised markup writes them; sizes and colours come from the
// page text, so only well-formed values count.
inline TagMeaning DecodeTag(const char* t, int len) {
    switch (t[1]) {
    case '$': return {IsObjectTag(t) ? TagEffect::Object : TagEffect::None};
    case '%': return {TagEffect::LinkEnd};
    case '/':
        switch (t[2]) {
        case 'B': return {TagEffect::BoldEnd};
        case 'I': return {TagEffect::ItalicEnd};
        case 'P': return {TagEffect::PreEnd};
        case 'T': return {t[3] == 'T' ? TagEffect::TeletypeEnd : TagEffect::None};
        case 'U': return {TagEffect::ListEnd};
        default: return {};
        }
    case 'B': return {t[2] == '>' ? TagEffect::Bold : TagEffect::Break};
    case 'C': return {TagEffect::AlignCentre};
    case 'D': return {len > 11 && t[11] == 'R' ? TagEffect::AlignRight : TagEffect::AlignLeft};
    case 'F':
        if (len > 11 && t[6] == 'S') {
            const int size = t[11] - '1';
            if (size >= 0 && size < FontSizeCount)
                return {TagEffect::FontSize, static_cast<uint8_t>(size)};
        } else if (len > 19 && t[6] == 'C') {
            for (int i = 13; i < 19; ++i)
                if (!IsHexDigit(t[i])) return {};
            return {TagEffect::FontColor, 0, ParseHtmlColor(std::string_view(t + 13, 6))};
        }
        return {};
    case 'H': return {TagEffect::Rule};
    case 'I': return {TagEffect::Italic};
    case 'L': return {TagEffect::ListItem};
    case 'P': return {TagEffect::Pre};
    case 'T':
        if (t[2] == 'T') return {TagEffect::Teletype};
        if (t[2] == 'F' || t[2] == 'E') return {TagEffect::CellEnd};
        return {};
    case 'U': return {TagEffect::ListStart};
    default: return {};
    }
}

} // namespace tavo
