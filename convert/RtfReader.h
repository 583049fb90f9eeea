// The RTF reader of the import: the file read in blocks, control words, groups
// skipped or read as plain text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavo {

// "Errore nel file I/O": the file cannot be opened.
class RtfOpenError : public std::runtime_error {
public:
    RtfOpenError();
};
// "Errore nella lettura file": reading the open file failed.
class RtfReadError : public std::runtime_error {
public:
    RtfReadError();
};

// Where the RTF bytes come from.
class RtfSource {
public:
    virtual ~RtfSource() = default;
    // Up to `size` bytes into `buffer`; 0 at the end. Throws RtfReadError.
    virtual size_t Read(char* buffer, size_t size) = 0;
    virtual uint64_t Size() const = 0;
};

class MemoryRtfSource : public RtfSource {
public:
    explicit MemoryRtfSource(std::string_view bytes) : bytes_(bytes) {}
    size_t Read(char* buffer, size_t size) override;
    uint64_t Size() const override { return bytes_.size(); }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

class FileRtfSource : public RtfSource {
public:
    explicit FileRtfSource(const std::string& path); // throws RtfOpenError
    ~FileRtfSource() override;
    FileRtfSource(const FileRtfSource&) = delete;
    FileRtfSource& operator=(const FileRtfSource&) = delete;
    size_t Read(char* buffer, size_t size) override;
    uint64_t Size() const override { return size_; }

private:
    std::FILE* file_ = nullptr;
    uint64_t size_ = 0;
};

// The character returned once the file has ended.
constexpr int RtfEndChar = 1;

class RtfReader {
public:
    static constexpr size_t BlockSize = 10000;

    explicit RtfReader(RtfSource& source) : source_(source) {}

    // The next character other than CR and LF (as 0-255), RtfEndChar at the end.
    int Next();
    bool AtEnd() const { return atEnd_; }
    // Whether a line end stood before the character Next returned last.
    bool LineEndBefore() const { return lineEndBefore_; }
    // Characters to be read again before the file goes on; LineEndMark among them
    // stands for a line end.
    static constexpr char LineEndMark = '\n';
    void PutBack(std::string_view chars) { putBack_.insert(0, chars); }

    // Bytes of the file taken so far, for the progress gauge.
    uint64_t Consumed() const { return consumed_ - (count_ - pos_); }
    uint64_t Size() const { return source_.Size(); }

    // Called with the backslash read (in c); reads the word after it: a letter
    // sequence with its optional number, or one symbol character ("'" with its two
    // hexadecimal digits). A line end, a blank, a backslash, a brace or any other
    // character ends a word. The word is cut to `capacity`; c becomes the character
    // that ended it.
    std::string ReadControlWord(size_t capacity, int& c);
    // Skips the rest of the group in which c (the current character) stands, c
    // included; returns the brace that closed it.
    int SkipGroup(int c);
    // The plain text of the rest of the current group, from c on: control words
    // dropped (a \'hh pair and an escaped brace or backslash give their character),
    // \* groups skipped, nested groups' text kept; cut to `capacity`. Returns the
    // brace that closed the group.
    int ReadGroupText(int c, size_t capacity, std::string& text);

    // Set when a read after the end was asked for: "Fine file raggiunta!" is shown
    // once for the import.
    bool ReadPastEnd() const { return readPastEnd_; }

private:
    RtfSource& source_;
    char block_[BlockSize];
    size_t count_ = 0;
    size_t pos_ = 0;
    uint64_t consumed_ = 0;
    bool atEnd_ = false;
    bool lineEndBefore_ = false;
    bool readPastEnd_ = false;
    std::string putBack_;
};

// The byte of a \'hh pair: hexadecimal digits in either case; -1 when the two
// characters are not both hexadecimal digits.
int HexPairValue(char high, char low);

} // namespace tavo
