// The output buffer the exporters write through, and the byte outputs it flushes into.
#pragma once

#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavo {

// A write that did not reach the file; the export command shows "Errore in scrittura".
class ExportWriteError : public std::runtime_error {
public:
    ExportWriteError();
};

// Where exported bytes end up. Write throws ExportWriteError when they cannot be written.
class ByteOutput {
public:
    virtual ~ByteOutput() = default;
    virtual void Write(const char* data, size_t size) = 0;
};

// Bytes collected in memory (tests, benchmarks).
class StringOutput : public ByteOutput {
public:
    void Write(const char* data, size_t size) override { bytes.append(data, size); }
    std::string bytes;
};

// A file created (or emptied) for writing. Every failure, the closing included, is
// an ExportWriteError.
class FileOutput : public ByteOutput {
public:
    explicit FileOutput(const std::string& path);
    ~FileOutput() override;
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    void Write(const char* data, size_t size) override;
    void Close();

private:
    std::FILE* file_ = nullptr;
};

// The export's 32,641-byte output buffer: text is appended, and when more than
// 32,385 bytes are pending they are written out before the next append.
class ExportBuffer {
public:
    static constexpr size_t Capacity = 32641;
    static constexpr size_t FlushThreshold = 32385;

    explicit ExportBuffer(ByteOutput& output) : output_(output) { pending_.reserve(Capacity); }

    void Append(std::string_view text) {
        if (pending_.size() > FlushThreshold) Flush();
        pending_.append(text);
    }
    void Append(char c) {
        if (pending_.size() > FlushThreshold) Flush();
        pending_.push_back(c);
    }
    // Writes every pending byte.
    void Flush();
    size_t Pending() const { return pending_.size(); }

private:
    ByteOutput& output_;
    std::string pending_;
};

} // namespace tavo
