// The DES block cipher (FIPS 46) on 8-byte blocks, driven by TCrypto.
#include "net/TDES.h"

#include <bit>
#include <stdexcept>

namespace tavo {
namespace {

// The tables of FIPS 46. Bits are numbered from 1 at the most significant bit.
constexpr uint8_t IP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                            62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                            57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                            61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

constexpr uint8_t P[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                           2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

constexpr uint8_t PC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                             10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                             63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                             14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr uint8_t PC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                             26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                             51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

constexpr uint8_t Rotations[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr uint8_t S[8][4][16] = {{{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
                                  {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
                                  {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
                                  {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
                                 {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
                                  {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
                                  {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
                                  {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
                                 {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
                                  {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
                                  {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
                                  {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
                                 {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
                                  {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
                                  {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
                                  {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
                                 {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
                                  {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
                                  {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
                                  {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
                                 {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
                                  {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
                                  {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
                                  {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
                                 {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
                                  {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
                                  {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
                                  {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
                                 {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
                                  {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
                                  {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
                                  {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};

// Output bit i of an `outBits`-bit value is input bit table[i] of an `inBits`-bit value.
constexpr uint64_t Permute(uint64_t in, const uint8_t* table, int outBits, int inBits) {
    uint64_t out = 0;
    for (int i = 0; i < outBits; ++i) out = out << 1 | ((in >> (inBits - table[i])) & 1);
    return out;
}

struct Tables {
    // A 64-bit permutation as the sum of one look-up per input byte.
    uint64_t ip[8][256];
    uint64_t fp[8][256];
    // S-box j followed by P, indexed by the 6 expanded bits in their order.
    uint32_t sp[8][64];
};

constexpr Tables BuildTables() {
    Tables t{};
    uint8_t inverse[64] = {};
    for (int i = 0; i < 64; ++i) inverse[IP[i] - 1] = uint8_t(i + 1);
    for (int k = 0; k < 8; ++k)
        for (int v = 0; v < 256; ++v) {
            uint64_t in = uint64_t(v) << (56 - 8 * k);
            t.ip[k][v] = Permute(in, IP, 64, 64);
            t.fp[k][v] = Permute(in, inverse, 64, 64);
        }
    for (int j = 0; j < 8; ++j)
        for (int v = 0; v < 64; ++v) {
            int row = ((v >> 4) & 2) | (v & 1);
            int column = (v >> 1) & 15;
            uint64_t placed = uint64_t(S[j][row][column]) << (28 - 4 * j);
            t.sp[j][v] = uint32_t(Permute(placed, P, 32, 32));
        }
    return t;
}

constexpr Tables kTables = BuildTables();

constexpr bool RowsArePermutations() {
    for (auto& box : S)
        for (auto& row : box) {
            int seen = 0;
            for (uint8_t v : row) seen |= 1 << v;
            if (seen != 0xFFFF) return false;
        }
    return true;
}
static_assert(RowsArePermutations());

inline uint64_t ByTable(const uint64_t (&table)[8][256], uint64_t x) {
    uint64_t out = 0;
    for (int k = 0; k < 8; ++k) out |= table[k][(x >> (56 - 8 * k)) & 0xFF];
    return out;
}

// f(R, K): the expansion E is read straight out of R by rotation: group j (from 0)
// is bits 4j to 4j+5 of R, bit 0 being bit 32.
inline uint32_t F(uint32_t r, const uint8_t* k) {
    return kTables.sp[0][(std::rotl(r, 5) & 0x3F) ^ k[0]] ^
           kTables.sp[1][(std::rotl(r, 9) & 0x3F) ^ k[1]] ^
           kTables.sp[2][(std::rotl(r, 13) & 0x3F) ^ k[2]] ^
           kTables.sp[3][(std::rotl(r, 17) & 0x3F) ^ k[3]] ^
           kTables.sp[4][(std::rotl(r, 21) & 0x3F) ^ k[4]] ^
           kTables.sp[5][(std::rotl(r, 25) & 0x3F) ^ k[5]] ^
           kTables.sp[6][(std::rotl(r, 29) & 0x3F) ^ k[6]] ^
           kTables.sp[7][(std::rotl(r, 1) & 0x3F) ^ k[7]];
}

} // namespace

TDES::~TDES() {
    volatile uint8_t* p = &subkeys_[0][0];
    for (size_t i = 0; i < sizeof subkeys_; ++i) p[i] = 0;
}

void TDES::ExpandKey() {
    std::string_view key = KeyText();
    if (key.size() < 8) throw std::length_error("DES: key under 8 characters");
    uint64_t k = 0;
    for (int i = 0; i < 8; ++i) k = k << 8 | uint8_t(key[i]);
    uint64_t cd = Permute(k, PC1, 56, 64);
    uint32_t c = uint32_t(cd >> 28), d = uint32_t(cd & 0xFFFFFFF);
    for (int round = 0; round < 16; ++round) {
        int n = Rotations[round];
        c = ((c << n) | (c >> (28 - n))) & 0xFFFFFFF;
        d = ((d << n) | (d >> (28 - n))) & 0xFFFFFFF;
        uint64_t subkey = Permute(uint64_t(c) << 28 | d, PC2, 48, 56);
        for (int j = 0; j < 8; ++j) subkeys_[round][j] = uint8_t((subkey >> (42 - 6 * j)) & 0x3F);
    }
}

template <bool Decipher> void TDES::Crypt() {
    uint8_t* block = BlockBuffer.data();
    uint64_t x = 0;
    for (int i = 0; i < 8; ++i) x = x << 8 | block[i];
    x = ByTable(kTables.ip, x);
    uint32_t l = uint32_t(x >> 32), r = uint32_t(x);
    for (int round = 0; round < 16; ++round) {
        uint32_t t = l ^ F(r, subkeys_[Decipher ? 15 - round : round].data());
        l = r;
        r = t;
    }
    x = ByTable(kTables.fp, uint64_t(r) << 32 | l);
    for (int i = 7; i >= 0; --i, x >>= 8) block[i] = uint8_t(x);
}

void TDES::EncipherBlock() { Crypt<false>(); }
void TDES::DecipherBlock() { Crypt<true>(); }

} // namespace tavo
