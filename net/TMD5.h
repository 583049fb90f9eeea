// The MD5 digest component: the digest of a file, a byte array or a string.
#pragma once

#include "document/PString.h"
#include "net/Md5Context.h"
#include "net/TCrypto.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace tavo {

class TMD5 {
public:
    // A byte array is digested through a work buffer of this size.
    static constexpr int32_t MaxArrayLength = 4096;

    TSourceType InputType = TSourceType::SourceString;
    std::filesystem::path InputFilePath;
    PString<255> InputString;
    int32_t InputLength = 0;

    std::span<const uint8_t> InputArray;
    // Receives the 16 digest bytes; must hold at least 16.
    std::span<uint8_t> DigestBuffer;

    // Throws std::length_error when a size does not fit its buffer, and
    // std::system_error when the input file cannot be opened or read.
    void ComputeDigest();
};

} // namespace tavo
