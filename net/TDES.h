// The DES block cipher (FIPS 46) on 8-byte blocks, driven by TCrypto.
#pragma once

#include "net/TCrypto.h"

#include <array>
#include <cstdint>

namespace tavo {

class TDES : public TCrypto {
public:
    TDES() : TCrypto(8) {}
    ~TDES() override;

protected:
    void EncipherBlock() override;
    void DecipherBlock() override;
    // Uses the first 8 bytes of the key; throws std::length_error when it is shorter.
    void ExpandKey() override;

private:
    template <bool Decipher> void Crypt();

    // Per round, the eight 6-bit groups of the 48-bit subkey, one a byte.
    std::array<std::array<uint8_t, 8>, 16> subkeys_{};
};

} // namespace tavo
