// The GIF transparency test: the blocks before the first image, walked by their lengths.
#include "platform/core/GifTransparency.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace tavo {

namespace {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool Byte(uint8_t& b) {
        if (pos_ >= bytes_.size()) return false;
        b = bytes_[pos_++];
        return true;
    }
    bool Skip(size_t n) {
        if (bytes_.size() - pos_ < n) return false;
        pos_ += n;
        return true;
    }
    // Sub-blocks up to and including their zero-length terminator.
    bool SkipSubBlocks() {
        for (uint8_t n = 0;;) {
            if (!Byte(n)) return false;
            if (n == 0) return true;
            if (!Skip(n)) return false;
        }
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

} // namespace

int32_t IsGifTransparent(std::span<const uint8_t> bytes) {
    if (bytes.size() < 13 || bytes[0] != 'G' || bytes[1] != 'I' || bytes[2] != 'F')
        return GifNotTransparent;
    ByteReader in(bytes);
    in.Skip(10); // header, screen width and height
    uint8_t packed = 0;
    in.Byte(packed);
    in.Skip(2); // background colour, aspect ratio
    if ((packed & 0x80) && !in.Skip(3u << ((packed & 7) + 1))) return GifNotTransparent;

    bool pending = false;
    uint8_t controlFlags = 0;
    for (uint8_t b = 0; in.Byte(b);) {
        if (b == GifImageIntroducer) {
            if (!in.Skip(9)) return GifNotTransparent;
            return pending && (controlFlags & 1) ? GifTransparent : GifNotTransparent;
        }
        if (b == GifTrailer) return GifNotTransparent;
        if (b != GifExtensionIntroducer) continue;
        uint8_t label = 0;
        if (!in.Byte(label)) return GifNotTransparent;
        if (label == GifGraphicControlLabel) {
            uint8_t size = 0;
            if (!in.Byte(size)) return GifNotTransparent;
            uint8_t flags = 0;
            if (size > 0 && (!in.Byte(flags) || !in.Skip(size - 1u))) return GifNotTransparent;
            pending = true;
            controlFlags = flags;
        }
        if (!in.SkipSubBlocks()) return GifNotTransparent;
    }
    return GifNotTransparent;
}

int32_t IsGifTransparent(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return GifNotTransparent;
    std::ifstream in(path, std::ios::binary);
    if (!in) return GifNotTransparent;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return IsGifTransparent(bytes);
}

} // namespace tavo
