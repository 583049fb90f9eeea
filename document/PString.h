// Length-prefixed string of fixed capacity: one length byte and N character bytes.
//
// Every byte of the field is kept, also those past the length, so a record read
// from a file is written back exactly as it was. Text is Windows-1252 bytes.
#pragma once

#include "document/Bytes.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace tavo {

template <size_t N> struct PString {
    static_assert(N >= 1 && N <= 255);
    static constexpr size_t Capacity = N;
    static constexpr size_t Size = N + 1; // bytes on disk

    uint8_t length = 0;
    std::array<char, N> chars{};

    PString() = default;
    PString(std::string_view s) { assign(s); } // NOLINT: strings convert freely

    // Sets the value, cut to the capacity; the bytes past it become NUL.
    void assign(std::string_view s) {
        length = static_cast<uint8_t>(std::min(s.size(), N));
        chars.fill('\0');
        std::copy_n(s.data(), length, chars.data());
    }
    // A fixed default that the system pads with NUL up to the field's maximum:
    // the length byte is the capacity.
    void assignPadded(std::string_view s) {
        assign(s);
        length = static_cast<uint8_t>(N);
    }

    // The value as stored: `length` bytes.
    std::string str() const { return std::string(chars.data(), std::min<size_t>(length, N)); }
    // The value as shown: up to the first NUL.
    std::string shown() const {
        std::string s = str();
        auto nul = s.find('\0');
        if (nul != std::string::npos) s.resize(nul);
        return s;
    }
    size_t size() const { return std::min<size_t>(length, N); }
    bool empty() const { return size() == 0; }

    void read(const uint8_t* p) {
        // A length past the field is damage: cut, so that a save writes a sound field.
        length = std::min<uint8_t>(p[0], static_cast<uint8_t>(N));
        std::copy_n(reinterpret_cast<const char*>(p + 1), N, chars.data());
    }
    void write(uint8_t* p) const {
        p[0] = length;
        std::copy_n(chars.data(), N, reinterpret_cast<char*>(p + 1));
    }

    bool operator==(std::string_view s) const { return str() == s; }
    bool operator==(const PString& o) const { return str() == o.str(); }
};

} // namespace tavo
