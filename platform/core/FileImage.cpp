#include "platform/core/FileImage.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {

namespace {

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool ReadAll(int fd, uint8_t* to, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, to + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

FileImage::~FileImage() { Release(); }

void FileImage::Release() {
    if (mapping_) ::munmap(mapping_, size_);
    mapping_ = nullptr;
    copy_.reset();
    data_ = nullptr;
    size_ = 0;
}

void FileImage::DropResident(size_t offset, size_t length) {
    if (!mapping_ || offset >= size_) return;
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    const size_t end = offset + std::min(length, size_ - offset);
    // Whole pages only: the bytes around the range may still be read.
    const size_t first = (offset + page - 1) / page * page;
    const size_t last = end == size_ ? end : end / page * page;
    if (last > first)
        ::madvise(static_cast<uint8_t*>(mapping_) + first, last - first, MADV_DONTNEED);
}

bool FileImage::Open(const std::string& localPath, Reading reading) {
    Release();
    // Not blocking, so a FIFO or a device named by mistake is refused below
    // instead of waited on; reads of a regular file are not affected.
    Descriptor file{::open(localPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) return false;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return false;
    const size_t size = size_t(st.st_size);
    if (size == 0) return true;
    // Mapped privately and populated at once: one call instead of a fault per page.
    void* m = reading == Reading::Mapped
                  ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.fd, 0)
                  : MAP_FAILED;
    if (m != MAP_FAILED) {
        mapping_ = m;
        data_ = static_cast<const uint8_t*>(m);
        size_ = size;
        return true;
    }
    copy_.reset(new uint8_t[size]);
    if (!ReadAll(file.fd, copy_.get(), size)) {
        copy_.reset();
        return false;
    }
    data_ = copy_.get();
    size_ = size;
    return true;
}

} // namespace tavo
