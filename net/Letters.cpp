// The letters form in which digests and cipher text travel to the upload script.
#include "net/Letters.h"

namespace tavo {

std::string DigestToLetters(std::span<const uint8_t> bytes) {
    std::string letters;
    letters.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        letters += char('A' + (b & 0x0F));
        letters += char('A' + (b >> 4));
    }
    return letters;
}

} // namespace tavo
