// A whole file's bytes for reading, mapped from the page cache where the
// system allows it (no copy, no zeroed buffer), else read into memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace tavo {

class FileImage {
public:
    FileImage() = default;
    FileImage(const FileImage&) = delete;
    FileImage& operator=(const FileImage&) = delete;
    ~FileImage();

    // Copied is for files that another program may be writing meanwhile (the
    // files a document embeds): a mapped file cut short under the reader ends
    // the program with a bus error at the first page past the new end, while a
    // copy only fails. A mapping is held only while its file is read.
    enum class Reading { Mapped, Copied };

    // False when the file cannot be opened or read; the image is then empty.
    bool Open(const std::string& localPath, Reading reading = Reading::Mapped);
    std::span<const uint8_t> bytes() const { return {data_, size_}; }
    size_t size() const { return size_; }

    // The bytes in [offset, offset + length) are read: a mapping gives back the
    // memory of the whole pages among them, which are read from the file again
    // should they be asked for. A copy keeps its memory.
    void DropResident(size_t offset, size_t length);

private:
    void Release();

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    void* mapping_ = nullptr;
    std::unique_ptr<uint8_t[]> copy_;
};

} // namespace tavo
