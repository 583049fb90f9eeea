// Block-cipher driver: input from a file, a byte array or a string, ECB, CBC or CFB.
#include "net/TCrypto.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <system_error>

namespace tavo {
namespace {

void Wipe(void* p, size_t n) {
    volatile uint8_t* v = static_cast<volatile uint8_t*>(p);
    while (n-- > 0) *v++ = 0;
}

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File OpenFile(const std::filesystem::path& path, const char* mode) {
    File file(std::fopen(path.c_str(), mode), &std::fclose);
    if (!file) throw std::system_error(errno, std::generic_category(), path.string());
    return file;
}

} // namespace

TCrypto::TCrypto(uint8_t blockSize) : BlockBuffer(blockSize), blockSize_(blockSize) {}

TCrypto::~TCrypto() {
    Wipe(&key_, sizeof key_);
    if (!chainBlock_.empty()) Wipe(chainBlock_.data(), chainBlock_.size());
    Wipe(BlockBuffer.data(), BlockBuffer.size());
    Wipe(DataBuffer.data(), DataBuffer.size());
}

size_t TCrypto::OutputLength(size_t length) const {
    if (CipherMode == TCipherMode::CFBMode) return length;
    return (length + blockSize_ - 1) / blockSize_ * blockSize_;
}

void TCrypto::CheckOutput() const {
    if (InputLength > ChunkSize) throw std::length_error("cipher: more than 4096 input bytes");
    if (OutputLength(InputLength) > OutputArray.size())
        throw std::length_error("cipher: output buffer too small");
}

void TCrypto::PrepareChain() {
    ExpandKey();
    if (CipherMode == TCipherMode::ECBMode) return;
    if (IVector.empty()) {
        std::mt19937 random(uint32_t(std::chrono::system_clock::now().time_since_epoch().count()));
        std::uniform_int_distribution<int> printable(33, 125);
        std::string iv;
        for (int i = 0; i < blockSize_; ++i) iv += char(printable(random));
        IVector.assign(iv);
    }
    chainBlock_.assign(blockSize_, 0);
    std::copy_n(IVector.chars.data(), std::min<size_t>(IVector.size(), blockSize_),
                chainBlock_.begin());
}

void TCrypto::Encipher(bool skipKeySetup) {
    // A first call that asks to continue has nothing to continue: it starts the stream.
    if (!skipKeySetup || (CipherMode != TCipherMode::ECBMode && chainBlock_.empty()) || !keyReady_)
        PrepareChain();
    keyReady_ = true;
    switch (InputType) {
    case TSourceType::SourceFile: EncipherFile(); return;
    case TSourceType::SourceByteArray:
        if (InputLength > ChunkSize || InputLength > InputArray.size())
            throw std::length_error("cipher: input length does not fit the input");
        std::copy_n(InputArray.begin(), InputLength, DataBuffer.begin());
        break;
    case TSourceType::SourceString:
        InputLength = uint16_t(InputString.size());
        std::copy_n(InputString.chars.begin(), InputLength, DataBuffer.begin());
        break;
    }
    CheckOutput();
    ProcessData(true, OutputArray.data());
}

void TCrypto::EncipherFile() {
    File in = OpenFile(InputFilePath, "rb");
    File out = OpenFile(OutputFilePath, "wb");
    for (;;) {
        size_t got = std::fread(DataBuffer.data(), 1, ChunkSize, in.get());
        if (std::ferror(in.get()))
            throw std::system_error(EIO, std::generic_category(), InputFilePath.string());
        if (got == 0) break;
        InputLength = uint16_t(got);
        ProcessData(true, DataBuffer.data());
        size_t length = InputLength;
        if (length > 0 && std::fwrite(DataBuffer.data(), 1, length, out.get()) != length)
            throw std::system_error(errno ? errno : EIO, std::generic_category(),
                                    OutputFilePath.string());
        if (got < ChunkSize) break;
    }
    if (std::fflush(out.get()) != 0)
        throw std::system_error(errno, std::generic_category(), OutputFilePath.string());
}

void TCrypto::EncipherData() { ProcessPrepared(true); }
void TCrypto::DecipherData() { ProcessPrepared(false); }

void TCrypto::ProcessPrepared(bool encipher) {
    if (!keyReady_) {
        PrepareChain();
        keyReady_ = true;
    }
    CheckOutput();
    ProcessData(encipher, OutputArray.data());
}

// `out` may be DataBuffer itself: each block is read before its place is written.
void TCrypto::ProcessData(bool encipher, uint8_t* out) {
    const size_t b = blockSize_;
    size_t length = InputLength;
    if (length == 0) return;
    uint8_t* data = DataBuffer.data();
    uint8_t* block = BlockBuffer.data();

    if (CipherMode == TCipherMode::CFBMode) {
        uint8_t segment[256];
        for (size_t pos = 0; pos < length; pos += b) {
            size_t n = std::min(b, length - pos);
            std::copy_n(data + pos, n, segment);
            std::copy_n(chainBlock_.begin(), b, block);
            EncipherBlock();
            for (size_t i = 0; i < n; ++i) out[pos + i] = block[i] ^ segment[i];
            const uint8_t* cipher = encipher ? out + pos : segment;
            // A short last segment is shifted in from the right.
            std::copy(chainBlock_.begin() + n, chainBlock_.end(), chainBlock_.begin());
            std::copy_n(cipher, n, chainBlock_.end() - n);
        }
        return;
    }

    size_t padded = OutputLength(length);
    std::fill(data + length, data + padded, 0);
    InputLength = uint16_t(padded);
    for (size_t pos = 0; pos < padded; pos += b) {
        std::copy_n(data + pos, b, block);
        if (CipherMode == TCipherMode::ECBMode) {
            if (encipher) EncipherBlock();
            else DecipherBlock();
            std::copy_n(block, b, out + pos);
        } else if (encipher) {
            for (size_t i = 0; i < b; ++i) block[i] ^= chainBlock_[i];
            EncipherBlock();
            std::copy_n(block, b, chainBlock_.begin());
            std::copy_n(block, b, out + pos);
        } else {
            DecipherBlock();
            for (size_t i = 0; i < b; ++i) block[i] ^= chainBlock_[i];
            std::copy_n(data + pos, b, chainBlock_.begin());
            std::copy_n(block, b, out + pos);
        }
    }
}

} // namespace tavo
