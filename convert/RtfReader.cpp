// The RTF reader of the import.
#include "convert/RtfReader.h"

#include "document/Messages.h"

#include <algorithm>
#include <cstring>

namespace tavo {

// Supplies RTF bytes to the import one character at a time and cuts them into control words,
// skipped groups and plain group text. A memory or file source fills a block, Next hands out its
// characters, and the word and group readers are built on Next. These pass a current character
// along: the caller has already read it and gets back the one where reading stopped. Since the end
// character can also occur as a byte of the file, loops test atEnd_ instead.
RtfOpenError::RtfOpenError() : std::runtime_error("Errore nel file I/O") {}
RtfReadError::RtfReadError() : std::runtime_error("Errore nella lettura file") {}

// The count is limited to what is left, so pos_ stops at the size and the next read gives 0.
size_t MemoryRtfSource::Read(char* buffer, size_t size) {
    const size_t n = std::min(size, bytes_.size() - pos_);
    std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
}

FileRtfSource::FileRtfSource(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {
    if (!file_) throw RtfOpenError();
    // A length that cannot be found leaves size_ at 0 instead of failing.
    if (std::fseek(file_, 0, SEEK_END) == 0) {
        const long size = std::ftell(file_);
        if (size > 0) size_ = uint64_t(size);
    }
    if (std::fseek(file_, 0, SEEK_SET) != 0) {
        // The destructor does not run when the constructor throws, so the file is closed here.
        std::fclose(file_);
        file_ = nullptr;
        throw RtfOpenError(); // a pipe or a device: not a file to import
    }
}

FileRtfSource::~FileRtfSource() {
    if (file_) std::fclose(file_);
}

size_t FileRtfSource::Read(char* buffer, size_t size) {
    const size_t n = std::fread(buffer, 1, size, file_);
    // Bytes that arrived before an error are handed over first; an empty read with the error flag
    // set throws.
    if (n == 0 && std::ferror(file_)) throw RtfReadError();
    return n;
}

namespace {

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

} // namespace

int HexPairValue(char high, char low) {
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    const int h = digit(high), l = digit(low);
    // The digits e and 8 give 14 * 16 + 8 = 232.
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

// Line ends are swallowed but remembered, so that ReadControlWord can stop at one: "\b", a line
// end and "old" give the word "b", not "bold".
int RtfReader::Next() {
    lineEndBefore_ = false;
    for (;;) {
        if (!putBack_.empty()) {
            const char c = putBack_.front();
            putBack_.erase(0, 1);
            if (c == LineEndMark) {
                lineEndBefore_ = true;
                continue;
            }
            return static_cast<unsigned char>(c);
        }
        if (pos_ == count_) {
            // The first read at the end returns RtfEndChar quietly; the next one shows the
            // message.
            if (atEnd_ && !readPastEnd_) {
                readPastEnd_ = true;
                ShowInfo("Fine file raggiunta!");
            }
            count_ = source_.Read(block_, BlockSize);
            consumed_ += count_;
            pos_ = 0;
            if (count_ == 0) {
                atEnd_ = true;
                return RtfEndChar;
            }
        }
        const char c = block_[pos_++];
        if (c == '\r' || c == '\n') {
            lineEndBefore_ = true;
            continue;
        }
        return static_cast<unsigned char>(c);
    }
}

// For "\fs24 x" the word is "fs24" and c the blank; for "\'e8x" the word is "'e8" and c is x.
// Characters past the capacity are still read, so c is the real end of the word.
std::string RtfReader::ReadControlWord(size_t capacity, int& c) {
    std::string word;
    auto take = [&](int ch) {
        if (ch >= 32 && word.size() < capacity) word.push_back(static_cast<char>(ch));
    };
    int ch = Next();
    if (atEnd_) {
        c = ch;
        return word;
    }
    take(ch);
    if (IsLetter(ch)) {
        ch = Next();
        while (!atEnd_ && !lineEndBefore_ && IsLetter(ch)) take(ch), ch = Next();
        if (!atEnd_ && !lineEndBefore_ && (ch == '-' || IsDigit(ch))) {
            take(ch), ch = Next();
            while (!atEnd_ && !lineEndBefore_ && IsDigit(ch)) take(ch), ch = Next();
        }
    } else if (ch == '\'') {
        for (int i = 0; i < 2; ++i) {
            ch = Next();
            if (atEnd_) break;
            take(ch);
        }
        if (!atEnd_) ch = Next();
    } else {
        ch = Next();
    }
    c = ch;
    return word;
}

int RtfReader::SkipGroup(int c) {
    // The opening brace has been read already. The character after a backslash is passed over: in
    // "\}" the brace does not close the group, in "\\}" it does.
    int depth = 1;
    bool escaped = false;
    for (;;) {
        if (atEnd_) return c;
        if (escaped) escaped = false;
        else if (c == '\\') escaped = true;
        else if (c == '{') ++depth;
        else if (c == '}' && --depth == 0) return c;
        c = Next();
    }
}

// From "a{\b b}\'41}" comes "abA": nested braces only move depth, the blank after \b is dropped,
// and 41 is byte 65.
int RtfReader::ReadGroupText(int c, size_t capacity, std::string& text) {
    auto append = [&](int ch) {
        if (text.size() < capacity) text.push_back(static_cast<char>(ch));
    };
    if (c == ' ') c = Next();
    int depth = 1;
    while (!atEnd_) {
        if (c == '{') {
            ++depth;
            c = Next();
        } else if (c == '}') {
            if (--depth == 0) return c;
            c = Next();
        } else if (c == '\\') {
            const std::string word = ReadControlWord(255, c);
            if (word == "*") {
                c = SkipGroup(c); // its closing brace closes the group
            } else if (word.size() == 3 && word[0] == '\'') {
                const int byte = HexPairValue(word[1], word[2]);
                // Leaves out both an invalid pair (-1) and a zero byte.
                if (byte > 0) append(byte);
            } else if (word == "\\" || word == "{" || word == "}") {
                append(word[0]);
            } else if (!word.empty() && IsLetter(word[0]) && c == ' ') {
                c = Next();
            }
        } else {
            append(c);
            c = Next();
        }
    }
    return c;
}

} // namespace tavo
