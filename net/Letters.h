// The letters form in which digests and cipher text travel to the upload script.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tavo {

// Each byte becomes two capital letters from "A" to "P": first "A" + its low 4 bits,
// then "A" + its high 4 bits.
std::string DigestToLetters(std::span<const uint8_t> bytes);

} // namespace tavo
