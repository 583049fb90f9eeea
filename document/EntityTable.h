// Character entities of page markup: the name table, decoding, escaping of typed text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavo {

constexpr int EntityCount = 100;
constexpr int EntityNameSlot = 7;

// Entries 0-3 are quot, amp, lt, gt (characters 34, 38, 60, 62); entry i >= 4
// names character i + 156, so the table runs nbsp .. yuml. Character 175 is
// "hibar" here, not the usual name: documents written with it rely on that.
extern const char EntityTable[EntityCount][EntityNameSlot];

// The character an entity stands for, the table index or code order above.
unsigned char EntityCharacter(int entry);

// `text` points at a '&' in zero-terminated text. Returns the character and sets
// `length` to the characters consumed, '&' and a closing ';' included. Numeric
// forms (&#233; or &#xE9;) give their code's byte in Windows-1252, a blank for a
// code it lacks; names match as a prefix of the text, case-sensitively, in table
// order. Anything else is a blank of length 1 (2 when a ';' follows the '&').
unsigned char DecodeEntity(const char* text, int& length);

// The markup form of one typed character: & < > as entities, control
// characters (0-31 and DEL) as nothing, any other character as itself; at most
// `maxLength` characters.
std::string EscapeChar(unsigned char c, size_t maxLength = 255);

// EscapeChar over every character, blanks and control characters left out, the
// result cut to `maxLength`. The search compares this form with page text.
std::string EscapeSearchText(std::string_view text, size_t maxLength = 127);

} // namespace tavo
