// LZ expansion of the install disks: a file in the SZDD format of the classic compress
// tool is expanded, any other file is copied as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace tavo {

enum class LzResult {
    Done,
    NotStarted,         // Expand before Start (or after Done)
    OpenSourceFailed,   // the compressed file cannot be opened
    CreateTargetFailed, // nothing can be written beside the target
    ReadFailed,         // reading the compressed file failed
    Damaged,            // a compressed file whose data ends before its length, or of another mode
    WriteFailed,        // the disk refused the expanded bytes (full, say)
};

// The header: "SZDD" 88 F0 27 33, the mode 'A', the name's replaced last character, and
// the expanded length (32 bits, little-endian).
constexpr size_t SzddHeaderSize = 14;
bool HasSzddSignature(std::span<const uint8_t> bytes);

// Where the expander reads from and writes to. Read returns the count read, 0 at the end and
// a negative value on an error; Write returns false when not every byte was taken.
class LzSource {
public:
    virtual ~LzSource() = default;
    virtual std::ptrdiff_t Read(uint8_t* buffer, size_t size) = 0;
};
class LzSink {
public:
    virtual ~LzSink() = default;
    virtual bool Write(const uint8_t* data, size_t size) = 0;
};

// One expansion session: Start takes the buffers that every file of the session reuses, Done
// gives them back. Between them, Expand turns one source into its expanded bytes.
class LzExpander {
public:
    LzExpander();
    ~LzExpander();
    LzExpander(const LzExpander&) = delete;
    LzExpander& operator=(const LzExpander&) = delete;

    // False when the buffers cannot be had.
    bool Start();
    void Done();
    bool Started() const { return buffers_ != nullptr; }

    // Called now and then while a long file is expanded (every few hundred kilobytes).
    using Progress = std::function<void()>;

    LzResult Expand(LzSource& source, LzSink& sink, const Progress& progress = {});
    // The file `source` (a local path) expanded into `target`. The bytes go to a new file
    // beside the target, renamed over it only once whole: a failure leaves an old target as
    // it was and no partial file behind.
    LzResult ExpandFile(const std::string& source, const std::string& target,
                        const Progress& progress = {});

private:
    struct Buffers;
    LzResult Copy(LzSource& source, LzSink& sink, const uint8_t* head, size_t headSize,
                  const Progress& progress);
    LzResult Decode(LzSource& source, LzSink& sink, uint32_t length, const Progress& progress);

    std::unique_ptr<Buffers> buffers_;
};

// A whole compressed image expanded in memory (a file without the signature comes back as
// it is). Starts and ends its own session.
LzResult ExpandLzBytes(std::span<const uint8_t> compressed, std::string& out);

} // namespace tavo
