// The GIF transparency test, walking the blocks before the first image by their lengths.
#include "platform/core/GifTransparency.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace tavo {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Header and screen descriptor of a 1 x 1 GIF, with or without a two-colour table.
std::string Head(const char* version = "GIF89a", bool table = true) {
    // Pieces with zero bytes are given with their length, as a plain literal would end at the
    // first zero. The flag byte 0x80 announces a table of two colours, six bytes, so the head is
    // 19 bytes long with it and 13 without.
    std::string g = version;
    g += std::string("\x01\x00\x01\x00", 4);
    g += table ? std::string("\x80\x00\x00", 3) + std::string(6, '\x11') : std::string(3, '\0');
    return g;
}
// An extension of four data bytes: the flags, two bytes of delay and the transparent colour's
// index, closed by a zero length. Bit 0 of the flags says whether that index counts.
std::string Control(uint8_t flags) {
    return std::string("\x21\xF9\x04", 3) + char(flags) + std::string("\x00\x00\x01\x00", 4);
}
// A 1 x 1 image at the origin without a table of its own: ten bytes of descriptor, the code size,
// one data block of two bytes and the closing zero.
const std::string Image =
    std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
const std::string Trailer = "\x3B";

// 0x09 has bit 0 set beside another bit and counts as transparent, while 0x08 has it clear. A flag
// already seen is not enough: the image descriptor must follow whole, so a trailer or the end of
// the file in its place gives GifNotTransparent. Cutting the head to 13 bytes leaves the
// announcement of a table whose six bytes are gone.
TEST(IsGifTransparent, TheFlagOfTheControlBlockBeforeTheFirstImage) {
    struct Case {
        const char* what;
        std::string bytes;
        int32_t result;
    } cases[] = {
        {"transparent", Head() + Control(0x01) + Image + Trailer, GifTransparent},
        {"flags 0x09", Head() + Control(0x09) + Image + Trailer, GifTransparent},
        {"flag clear", Head() + Control(0x08) + Image + Trailer, GifNotTransparent},
        {"no control block", Head() + Image + Trailer, GifNotTransparent},
        {"GIF87a without table", Head("GIF87a", false) + Control(0x01) + Image, GifTransparent},
        {"only the first image counts", Head() + Image + Control(0x01) + Image, GifNotTransparent},
        {"the last control block before the image", Head() + Control(0x01) + Control(0x00) + Image,
         GifNotTransparent},
        {"a control block of six bytes",
         Head() + std::string("\x21\xF9\x06\x01\x00\x00\x01\xAA\xBB\x00", 10) + Image,
         GifTransparent},
        // Bytes inside other extensions are data, not blocks.
        {"a comment holding a control block",
         Head() + std::string("\x21\xFE\x08\x21\xF9\x04\x01\x00\x00\x01\x00\x00", 12) + Image,
         GifNotTransparent},
        {"an application block holding an image introducer",
         Head() + std::string("\x21\xFF\x0B", 3) + "NETSCAPE2.0" +
             std::string("\x03\x2C\x00\x00\x00", 5) + Control(0x01) + Image,
         GifTransparent},
        {"trailer before any image", Head() + Control(0x01) + Trailer + Image, GifNotTransparent},
        {"ends inside the control block", Head() + std::string("\x21\xF9\x04\x01", 4),
         GifNotTransparent},
        {"ends inside the image descriptor", Head() + Control(0x01) + "\x2C\x00",
         GifNotTransparent},
        {"colour table longer than the file", Head().substr(0, 13), GifNotTransparent},
        {"a JPEG", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00", 14),
         GifNotTransparent},
        {"empty", "", GifNotTransparent},
    };
    for (const Case& c : cases) EXPECT_EQ(IsGifTransparent(Bytes(c.bytes)), c.result) << c.what;
}

TEST(IsGifTransparent, ReadsFilesAndRefusesWhatIsNoFile) {
    test::TempDir dir;
    const std::string path = (dir / "t.gif").string();
    std::ofstream(path, std::ios::binary) << Head() + Control(0x01) + Image + Trailer;
    EXPECT_EQ(IsGifTransparent(path), GifTransparent);
    // A missing file and a folder give the same answer as an opaque picture, so a caller can't
    // tell them apart by the result.
    EXPECT_EQ(IsGifTransparent((dir / "manca.gif").string()), GifNotTransparent);
    EXPECT_EQ(IsGifTransparent(dir.path().string()), GifNotTransparent);
}

} // namespace
} // namespace tavo
