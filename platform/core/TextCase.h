// Letter case of Windows-1252 bytes, as the system's own upper-casing treats them.
#pragma once

#include <string>
#include <string_view>

namespace tavo {

// The upper-case form of one Windows-1252 byte: a-z, the accented small letters
// (0xE0-0xFE but the division sign) and the few small letters of 0x9A-0xFF.
char UpperCp1252(char c);
std::string UpperCp1252(std::string_view text);
// The lower-case form, the inverse of UpperCp1252 on the letters it changes.
char LowerCp1252(char c);
std::string LowerCp1252(std::string_view text);
// True when the two texts are equal after upper-casing every letter.
bool EqualNoCaseCp1252(std::string_view a, std::string_view b);

} // namespace tavo
