// A whole file's bytes for reading, mapped from the page cache where the
// system allows it (no copy, no zeroed buffer), else read into memory. Held
// only while the file is read: a file that another program cuts short while
// it is mapped cannot be read on.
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

    // False when the file cannot be opened or read; the image is then empty.
    bool Open(const std::string& localPath);
    std::span<const uint8_t> bytes() const { return {data_, size_}; }
    size_t size() const { return size_; }

private:
    void Release();

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    void* mapping_ = nullptr;
    std::unique_ptr<uint8_t[]> copy_;
};

} // namespace tavo
