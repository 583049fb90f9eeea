// MD5 message digest (RFC 1321) over data fed in pieces of any size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tavo {

using Md5Digest = std::array<uint8_t, 16>;

class Md5Context {
public:
    Md5Context() { Reset(); }

    void Reset();
    void Update(std::span<const uint8_t> data);
    void Update(std::string_view text);
    // Pads, appends the bit count and returns the digest; the context then starts afresh.
    Md5Digest Final();

    static Md5Digest Digest(std::span<const uint8_t> data);
    static Md5Digest Digest(std::string_view text);

private:
    void Compress(const uint8_t* block, size_t blocks);

    std::array<uint32_t, 4> state_{};
    uint64_t byteCount_ = 0;
    std::array<uint8_t, 64> pending_{};
};

} // namespace tavo
