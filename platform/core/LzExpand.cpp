// The SZDD expander: LZSS over a 4096-byte window that starts filled with blanks, its write
// position at 4096 - 16; each flag byte tells, lowest bit first, whether a literal byte (1)
// or a two-byte reference (0) follows. A reference holds a window position in 12 bits (the
// low eight in its first byte, the high four in the top of its second) and a length of
// 3 to 18 in the low four bits of the second.
#include "platform/core/LzExpand.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tavo {

namespace {

constexpr uint8_t Signature[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr uint8_t ModeA = 'A';
constexpr size_t Window = 4096;
constexpr uint32_t FirstWritePosition = Window - 16;

constexpr size_t InputChunk = 1 << 16;
constexpr size_t OutputChunk = 1 << 18;
// A flag byte and its eight items read at most 17 bytes and write at most 8 * 18.
constexpr size_t GroupIn = 17;
constexpr size_t GroupOut = 8 * 18;
constexpr size_t ProgressEvery = 1 << 19;

mode_t CurrentUmask() {
    mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

class FdSource : public LzSource {
public:
    explicit FdSource(int fd) : fd_(fd) {}
    std::ptrdiff_t Read(uint8_t* buffer, size_t size) override {
        for (;;) {
            ssize_t n = ::read(fd_, buffer, size);
            if (n >= 0 || errno != EINTR) return n;
        }
    }

private:
    int fd_;
};

class FdSink : public LzSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    bool Write(const uint8_t* data, size_t size) override {
        while (size > 0) {
            ssize_t n = ::write(fd_, data, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

private:
    int fd_;
};

class MemorySource : public LzSource {
public:
    explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    std::ptrdiff_t Read(uint8_t* buffer, size_t size) override {
        size_t n = std::min(size, bytes_.size());
        if (n) std::memcpy(buffer, bytes_.data(), n);
        bytes_ = bytes_.subspan(n);
        return static_cast<std::ptrdiff_t>(n);
    }

private:
    std::span<const uint8_t> bytes_;
};

class StringSink : public LzSink {
public:
    explicit StringSink(std::string& out) : out_(out) {}
    bool Write(const uint8_t* data, size_t size) override {
        out_.append(reinterpret_cast<const char*>(data), size);
        return true;
    }

private:
    std::string& out_;
};

} // namespace

bool HasSzddSignature(std::span<const uint8_t> bytes) {
    return bytes.size() >= sizeof Signature &&
           std::memcmp(bytes.data(), Signature, sizeof Signature) == 0;
}

struct LzExpander::Buffers {
    std::vector<uint8_t> in = std::vector<uint8_t>(InputChunk);
    // The window's history (Window bytes) ahead of the bytes not yet written out.
    std::vector<uint8_t> out = std::vector<uint8_t>(Window + OutputChunk + GroupOut);
};

LzExpander::LzExpander() = default;
LzExpander::~LzExpander() = default;

bool LzExpander::Start() {
    if (buffers_) return true;
    try {
        buffers_ = std::make_unique<Buffers>();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void LzExpander::Done() { buffers_.reset(); }

LzResult LzExpander::Expand(LzSource& source, LzSink& sink, const Progress& progress) {
    if (!buffers_) return LzResult::NotStarted;
    uint8_t head[SzddHeaderSize];
    size_t got = 0;
    while (got < sizeof head) {
        std::ptrdiff_t n = source.Read(head + got, sizeof head - got);
        if (n < 0) return LzResult::ReadFailed;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (!HasSzddSignature({head, got})) return Copy(source, sink, head, got, progress);
    if (got < sizeof head || head[8] != ModeA) return LzResult::Damaged;
    uint32_t length = uint32_t(head[10]) | uint32_t(head[11]) << 8 | uint32_t(head[12]) << 16 |
                      uint32_t(head[13]) << 24;
    // The length is the whole truth: an empty file is its header, whatever a compressor
    // left after it.
    if (length == 0) return LzResult::Done;
    return Decode(source, sink, length, progress);
}

LzResult LzExpander::Copy(LzSource& source, LzSink& sink, const uint8_t* head, size_t headSize,
                          const Progress& progress) {
    if (headSize && !sink.Write(head, headSize)) return LzResult::WriteFailed;
    std::vector<uint8_t>& buffer = buffers_->out;
    size_t sinceProgress = 0;
    for (;;) {
        std::ptrdiff_t n = source.Read(buffer.data(), buffer.size());
        if (n < 0) return LzResult::ReadFailed;
        if (n == 0) return LzResult::Done;
        if (!sink.Write(buffer.data(), static_cast<size_t>(n))) return LzResult::WriteFailed;
        sinceProgress += static_cast<size_t>(n);
        if (progress && sinceProgress >= ProgressEvery) {
            sinceProgress = 0;
            progress();
        }
    }
}

LzResult LzExpander::Decode(LzSource& source, LzSink& sink, uint32_t length,
                            const Progress& progress) {
    uint8_t* const in = buffers_->in.data();
    uint8_t* const out = buffers_->out.data();
    size_t ip = 0, iend = 0;
    bool atEnd = false;
    // Keeps at least `need` unread bytes in the buffer unless the source ends first.
    auto fill = [&](size_t need) -> bool {
        if (iend - ip >= need || atEnd) return true;
        std::memmove(in, in + ip, iend - ip);
        iend -= ip;
        ip = 0;
        while (iend < need) {
            std::ptrdiff_t n = source.Read(in + iend, InputChunk - iend);
            if (n < 0) return false;
            if (n == 0) {
                atEnd = true;
                break;
            }
            iend += static_cast<size_t>(n);
        }
        return true;
    };

    std::memset(out, ' ', Window);
    size_t op = Window; // next byte to produce in `out`
    const size_t flushAt = Window + OutputChunk;
    uint32_t w = FirstWritePosition; // the window position of the next byte
    uint64_t remaining = length;
    size_t sinceProgress = 0;

    auto flush = [&]() -> bool {
        size_t n = op - Window;
        if (n && !sink.Write(out + Window, n)) return false;
        std::memmove(out, out + op - Window, Window);
        op = Window;
        sinceProgress += n;
        if (progress && sinceProgress >= ProgressEvery) {
            sinceProgress = 0;
            progress();
        }
        return true;
    };

    while (remaining > 0) {
        if (op >= flushAt && !flush()) return LzResult::WriteFailed;
        if (!fill(GroupIn)) return LzResult::ReadFailed;
        if (iend - ip >= GroupIn && remaining >= GroupOut) {
            // A whole group fits in what was read and what is still to come: no checks.
            unsigned flags = in[ip++];
            size_t produced = 0;
            for (int bit = 0; bit < 8; ++bit, flags >>= 1) {
                if (flags & 1) {
                    out[op++] = in[ip++];
                    ++produced;
                    continue;
                }
                unsigned b0 = in[ip], b1 = in[ip + 1];
                ip += 2;
                uint32_t pos = b0 | (b1 & 0xF0u) << 4;
                size_t len = (b1 & 0x0Fu) + 3;
                size_t distance = ((w + produced - pos - 1) & (Window - 1)) + 1;
                const uint8_t* from = out + op - distance;
                uint8_t* to = out + op;
                if (distance >= len) std::memcpy(to, from, len);
                else
                    for (size_t k = 0; k < len; ++k) to[k] = from[k]; // runs into itself
                op += len;
                produced += len;
            }
            w = (w + static_cast<uint32_t>(produced)) & (Window - 1);
            remaining -= produced;
            continue;
        }
        // Near the end of the data or of the length: item by item.
        if (ip == iend) return LzResult::Damaged;
        unsigned flags = in[ip++];
        for (int bit = 0; bit < 8 && remaining > 0; ++bit, flags >>= 1) {
            if (flags & 1) {
                if (ip == iend) return LzResult::Damaged;
                out[op++] = in[ip++];
                w = (w + 1) & (Window - 1);
                --remaining;
                continue;
            }
            if (iend - ip < 2) return LzResult::Damaged;
            unsigned b0 = in[ip], b1 = in[ip + 1];
            ip += 2;
            uint32_t pos = b0 | (b1 & 0xF0u) << 4;
            size_t len = (b1 & 0x0Fu) + 3;
            if (len > remaining) len = static_cast<size_t>(remaining);
            size_t distance = ((w - pos - 1) & (Window - 1)) + 1;
            for (size_t k = 0; k < len; ++k, ++op) out[op] = out[op - distance];
            w = (w + static_cast<uint32_t>(len)) & (Window - 1);
            remaining -= len;
        }
    }
    return flush() ? LzResult::Done : LzResult::WriteFailed;
}

LzResult LzExpander::ExpandFile(const std::string& source, const std::string& target,
                                const Progress& progress) {
    if (!buffers_) return LzResult::NotStarted;
    int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return LzResult::OpenSourceFailed;
    struct stat st {};
    if (::fstat(from, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(from);
        return LzResult::OpenSourceFailed;
    }
    std::string temp = target + ".~lzXXXXXX";
    int to = ::mkostemp(temp.data(), O_CLOEXEC);
    if (to < 0) {
        ::close(from);
        return LzResult::CreateTargetFailed;
    }
    ::fchmod(to, 0666 & ~CurrentUmask());

    FdSource in(from);
    FdSink out(to);
    LzResult result = Expand(in, out, progress);
    ::close(from);
    if (::close(to) != 0 && result == LzResult::Done) result = LzResult::WriteFailed;
    if (result == LzResult::Done && ::rename(temp.c_str(), target.c_str()) != 0)
        result = LzResult::CreateTargetFailed;
    if (result != LzResult::Done) ::unlink(temp.c_str());
    return result;
}

LzResult ExpandLzBytes(std::span<const uint8_t> compressed, std::string& out) {
    out.clear();
    LzExpander expander;
    if (!expander.Start()) return LzResult::NotStarted;
    MemorySource in(compressed);
    StringSink sink(out);
    return expander.Expand(in, sink);
}

} // namespace tavo
