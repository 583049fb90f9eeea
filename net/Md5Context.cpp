// MD5 message digest (RFC 1321) over data fed in pieces of any size.
#include "net/Md5Context.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tavo {
namespace {

// RFC 1321, section 3.4: T[i] = floor(2^32 * |sin(i + 1)|).
constexpr uint32_t T[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr int Shift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

constexpr int MessageWord(int step) {
    switch (step / 16) {
    case 0: return step;
    case 1: return (1 + 5 * step) % 16;
    case 2: return (5 + 3 * step) % 16;
    default: return (7 * step) % 16;
    }
}

inline uint32_t LoadLE(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One step with every index a constant, so the 64 steps unroll into straight code
// and the rotation of the four words costs nothing.
template <int I>
inline void Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, const uint32_t* x) {
    uint32_t f;
    if constexpr (I < 16) f = d ^ (b & (c ^ d));
    else if constexpr (I < 32) f = c ^ (d & (b ^ c));
    else if constexpr (I < 48) f = b ^ c ^ d;
    else f = c ^ (b | ~d);
    a = b + std::rotl(a + f + T[I] + x[MessageWord(I)], Shift[I / 16][I % 4]);
}

template <int I>
inline void Steps(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t* x) {
    Step<I>(a, b, c, d, x);
    Step<I + 1>(d, a, b, c, x);
    Step<I + 2>(c, d, a, b, x);
    Step<I + 3>(b, c, d, a, x);
    if constexpr (I + 4 < 64) Steps<I + 4>(a, b, c, d, x);
}

} // namespace

void Md5Context::Reset() {
    state_ = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    byteCount_ = 0;
    pending_.fill(0);
}

void Md5Context::Compress(const uint8_t* block, size_t blocks) {
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (; blocks > 0; --blocks, block += 64) {
        uint32_t x[16];
        for (int i = 0; i < 16; ++i) x[i] = LoadLE(block + 4 * i);
        uint32_t aa = a, bb = b, cc = c, dd = d;
        Steps<0>(a, b, c, d, x);
        a += aa;
        b += bb;
        c += cc;
        d += dd;
    }
    state_ = {a, b, c, d};
}

void Md5Context::Update(std::span<const uint8_t> data) {
    size_t used = byteCount_ % 64;
    byteCount_ += data.size();
    const uint8_t* p = data.data();
    size_t n = data.size();
    if (used > 0) {
        size_t take = std::min(n, 64 - used);
        std::memcpy(pending_.data() + used, p, take);
        p += take;
        n -= take;
        if (used + take < 64) return;
        Compress(pending_.data(), 1);
    }
    if (n >= 64) {
        Compress(p, n / 64);
        p += n / 64 * 64;
        n %= 64;
    }
    if (n > 0) std::memcpy(pending_.data(), p, n);
}

void Md5Context::Update(std::string_view text) {
    Update(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

Md5Digest Md5Context::Final() {
    uint64_t bits = byteCount_ * 8;
    size_t used = byteCount_ % 64;
    // 0x80, zeros up to 56 modulo 64, then the bit count: one or two blocks.
    uint8_t tail[128] = {0x80};
    size_t tailLength = (used < 56 ? 56 - used : 120 - used);
    for (int i = 0; i < 8; ++i) tail[tailLength + i] = uint8_t(bits >> (8 * i));
    Update(std::span(tail, tailLength + 8));

    Md5Digest digest;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) digest[4 * i + j] = uint8_t(state_[i] >> (8 * j));
    Reset();
    return digest;
}

Md5Digest Md5Context::Digest(std::span<const uint8_t> data) {
    Md5Context context;
    context.Update(data);
    return context.Final();
}

Md5Digest Md5Context::Digest(std::string_view text) {
    Md5Context context;
    context.Update(text);
    return context.Final();
}

} // namespace tavo
