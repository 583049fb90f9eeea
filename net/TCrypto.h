// Block-cipher driver: input from a file, a byte array or a string, ECB, CBC or CFB.
#pragma once

#include "document/PString.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace tavo {

enum class TSourceType : uint8_t { SourceFile = 0, SourceByteArray = 1, SourceString = 2 };
enum class TCipherMode : uint8_t { ECBMode = 0, CBCMode = 1, CFBMode = 2 };

class TCrypto {
public:
    // One call handles at most this many input bytes (a file goes through in chunks of it).
    static constexpr uint16_t ChunkSize = 4096;

    virtual ~TCrypto(); // the key is overwritten before the component goes
    TCrypto(const TCrypto&) = delete;
    TCrypto& operator=(const TCrypto&) = delete;

    // Write-only, as the key must never be read back.
    void SetKey(std::string_view key) { key_.assign(key); }

    PString<255> IVector;
    TSourceType InputType = TSourceType::SourceString;
    TCipherMode CipherMode = TCipherMode::ECBMode;
    std::filesystem::path InputFilePath;
    std::filesystem::path OutputFilePath;
    PString<255> InputString;
    // Input bytes; ECB and CBC round it up to whole blocks as they go.
    uint16_t InputLength = 0;

    std::span<const uint8_t> InputArray;
    // Receives the result: InputLength rounded up to whole blocks in ECB and CBC,
    // exactly InputLength bytes in CFB.
    std::span<uint8_t> OutputArray;

    // Enciphers the input chosen by InputType. With `skipKeySetup` the key schedule and the
    // chaining register of the previous call are kept, so successive calls continue one stream.
    // Throws std::length_error when a size does not fit its buffer (or the key is too short),
    // std::system_error when a file cannot be opened, created or written.
    void Encipher(bool skipKeySetup);

    // Process InputLength bytes of DataBuffer by CipherMode into OutputArray.
    virtual void EncipherData();
    virtual void DecipherData();

    // The bytes being processed (one spare byte, as the system's buffer has).
    std::array<uint8_t, ChunkSize + 1> DataBuffer{};

    uint8_t BlockSize() const { return blockSize_; }
    // The output size of `length` input bytes in the current mode.
    size_t OutputLength(size_t length) const;

protected:
    explicit TCrypto(uint8_t blockSize);

    virtual void EncipherBlock() = 0; // BlockBuffer in place
    virtual void DecipherBlock() = 0;
    virtual void ExpandKey() = 0; // from the key

    std::string_view KeyText() const { return std::string_view(key_.chars.data(), key_.size()); }

    std::vector<uint8_t> BlockBuffer;

private:
    void ProcessData(bool encipher, uint8_t* out);
    void ProcessPrepared(bool encipher);
    void PrepareChain();
    void EncipherFile();
    void CheckOutput() const;

    uint8_t blockSize_;
    PString<255> key_;
    std::vector<uint8_t> chainBlock_; // empty until first used
    bool keyReady_ = false;
};

} // namespace tavo
