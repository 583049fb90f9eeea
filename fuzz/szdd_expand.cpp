// Fuzz target: a file of the install disks, expanded whole and again read in pieces whose
// sizes the input chooses; both must agree, and an expansion that succeeds gives exactly
// the length its header declares (a file without the signature comes back as it is).
#include "platform/core/LzExpand.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace tavo;

namespace {

// Reads in pieces of 1 to 64 bytes, their sizes taken from the data itself.
class Pieces : public LzSource {
public:
    Pieces(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    std::ptrdiff_t Read(uint8_t* buffer, size_t room) override {
        if (at_ >= size_) return 0;
        size_t n = std::min({room, size_ - at_, size_t(data_[at_ % size_] % 64 + 1)});
        std::memcpy(buffer, data_ + at_, n);
        at_ += n;
        return static_cast<std::ptrdiff_t>(n);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

class Collect : public LzSink {
public:
    bool Write(const uint8_t* data, size_t size) override {
        out.append(reinterpret_cast<const char*>(data), size);
        return true;
    }
    std::string out;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string whole;
    LzResult r = ExpandLzBytes({data, size}, whole);

    LzExpander lz;
    if (!lz.Start()) return 0;
    Pieces pieces(data, size);
    Collect collected;
    if (lz.Expand(pieces, collected) != r) std::abort();
    if (r == LzResult::Done && collected.out != whole) std::abort();

    if (r == LzResult::Done) {
        if (!HasSzddSignature({data, size})) {
            if (whole.size() != size || std::memcmp(whole.data(), data, size) != 0) std::abort();
        } else {
            uint32_t length = uint32_t(data[10]) | uint32_t(data[11]) << 8 |
                              uint32_t(data[12]) << 16 | uint32_t(data[13]) << 24;
            if (whole.size() != length) std::abort();
        }
    }
    return 0;
}
