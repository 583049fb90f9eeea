// The MD5 digest component: the digest of a file, a byte array or a string.
#include "net/TMD5.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace tavo {
namespace {

Md5Digest DigestFile(const std::filesystem::path& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) throw std::system_error(errno, std::generic_category(), path.string());
    Md5Context context;
    uint8_t block[4096];
    for (;;) {
        size_t got = std::fread(block, 1, sizeof block, file.get());
        if (std::ferror(file.get()))
            throw std::system_error(EIO, std::generic_category(), path.string());
        context.Update(std::span(block, got));
        if (got < sizeof block) break;
    }
    return context.Final();
}

} // namespace

void TMD5::ComputeDigest() {
    if (DigestBuffer.size() < 16) throw std::length_error("MD5: digest buffer under 16 bytes");
    Md5Digest digest;
    switch (InputType) {
    case TSourceType::SourceFile: digest = DigestFile(InputFilePath); break;
    case TSourceType::SourceByteArray:
        if (InputLength < 0 || InputLength > MaxArrayLength ||
            size_t(InputLength) > InputArray.size())
            throw std::length_error("MD5: input length does not fit the input");
        digest = Md5Context::Digest(InputArray.first(size_t(InputLength)));
        break;
    case TSourceType::SourceString:
        InputLength = int32_t(InputString.size());
        digest = Md5Context::Digest(InputString.str());
        break;
    }
    std::copy(digest.begin(), digest.end(), DigestBuffer.begin());
}

} // namespace tavo
