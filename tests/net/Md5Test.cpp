// MD5 digests: the RFC 1321 suite, block boundaries, pieces, files and size checks.
#include "net/Letters.h"
#include "net/Md5Context.h"
#include "net/TMD5.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace tavo {
namespace {

// Checks the digest code from two sides: Md5Context, fed whole or in pieces, and TMD5, which is
// set up through its fields and writes 16 bytes into a buffer the caller supplies. Results are
// compared as lowercase hex text, high digit first, so 0xD4 reads d4. The table of digests goes
// through StringDigest, Md5Context::Digest and ExpectSameInPieces in turn. Where a test reuses one
// TMD5, fields set for an earlier run stay in force for the next, so the order of the assignments
// matters. The last test covers the letter form of a digest.
std::string Hex(std::span<const uint8_t> bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (uint8_t b : bytes) s += {digits[b >> 4], digits[b & 15]};
    return s;
}

std::string StringDigest(const std::string& text) {
    TMD5 md5;
    uint8_t digest[16];
    md5.InputType = TSourceType::SourceString;
    md5.InputString.assign(text);
    md5.DigestBuffer = digest;
    md5.ComputeDigest();
    // The run writes back how many characters it took: 26 for the lowercase alphabet, 255 for a
    // text of 300. ASSERT would not compile here, as it needs a function returning void.
    EXPECT_EQ(md5.InputLength, int32_t(std::min<size_t>(text.size(), 255)));
    return Hex(digest);
}

// Every split into two pieces, and byte by byte, gives the digest of the whole.
void ExpectSameInPieces(const std::string& text, const std::string& expected) {
    // The bound is inclusive so that the first and last cuts pass an empty piece; an empty text
    // still gets one round with two empty updates.
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        Md5Context context;
        context.Update(std::string_view(text).substr(0, cut));
        context.Update(std::string_view(text).substr(cut));
        ASSERT_EQ(Hex(context.Final()), expected) << "cut at " << cut;
    }
    Md5Context context;
    // The view covers the loop's own copy of one character, which is gone by the next round, so
    // Update must have taken the byte in before it returns.
    for (char c : text) context.Update(std::string_view(&c, 1));
    EXPECT_EQ(Hex(context.Final()), expected);
}

struct Case {
    std::string text;
    const char* digest;
};

TEST(Md5, DigestsOfTheTestSuiteAndBlockBoundaries) {
    const std::vector<Case> cases = {
        // RFC 1321, appendix A.5 (test suite)
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Around the padding boundary: 55 bytes need one block, 56 two; 63 to 65
        // bytes straddle a whole block. Digests from an independent implementation.
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string(255, 'a'), "46bc249a5a8fc5d622cf12c42c463ae0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(StringDigest(c.text), c.digest);
        EXPECT_EQ(Hex(Md5Context::Digest(c.text)), c.digest);
        ExpectSameInPieces(c.text, c.digest);
    }
}

TEST(Md5, StringInputIsCutAt255Characters) {
    // The expected digest is the table's entry for 255 letters: the other 45 are dropped without
    // an error.
    EXPECT_EQ(StringDigest(std::string(300, 'a')), "46bc249a5a8fc5d622cf12c42c463ae0");
}

TEST(Md5, FilesAcrossTheReadBlockOf4096Bytes) {
    test::TempDir dir;
    std::vector<uint8_t> data(4096 + 65);
    // 7 is odd, so the values repeat only after 256 bytes: 3, 10, 17 and so on, with 255 at index
    // 36 and 6 after it.
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 + 3);
    const std::vector<std::pair<size_t, const char*>> files = {
        {0, "d41d8cd98f00b204e9800998ecf8427e"},
        {4095, "53de317667ca40d9642e2d859bfbfd16"},
        {4096, "d105289f5617c241f52a191c6b2fc809"}, // last block holds only the padding
        {4096 + 65, "18e083a0187346763d0b47f80ef90636"},
    };
    for (auto [size, expected] : files) {
        auto path = dir / ("data" + std::to_string(size));
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before ComputeDigest reads it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(data.data()), size);
        TMD5 md5;
        uint8_t digest[16];
        md5.InputType = TSourceType::SourceFile;
        md5.InputFilePath = path;
        md5.DigestBuffer = digest;
        md5.ComputeDigest();
        EXPECT_EQ(Hex(digest), expected) << size;
        // An array longer than 4096 bytes is refused, so the 4161-byte case runs as a file only.
        // The other sizes run again on the same object, with DigestBuffer still pointing at
        // digest.
        if (size <= 4096) {
            md5.InputType = TSourceType::SourceByteArray;
            md5.InputArray = std::span(data).first(size);
            md5.InputLength = int32_t(size);
            md5.ComputeDigest();
            EXPECT_EQ(Hex(digest), expected) << size;
        }
    }
}

TEST(Md5, SizesAreCheckedAgainstTheirBuffers) {
    std::vector<uint8_t> data(5000);
    uint8_t digest[16];
    uint8_t shortDigest[15];
    TMD5 md5;
    md5.InputType = TSourceType::SourceByteArray;
    md5.InputArray = data;
    md5.DigestBuffer = digest;
    // The array holds 5000 bytes, so this length can fail only on the limit of 4096.
    md5.InputLength = 4097; // beyond the work buffer
    EXPECT_THROW(md5.ComputeDigest(), std::length_error);
    md5.InputArray = std::span(data).first(10);
    md5.InputLength = 11; // beyond the caller's array
    EXPECT_THROW(md5.ComputeDigest(), std::length_error);
    md5.InputLength = -1;
    EXPECT_THROW(md5.ComputeDigest(), std::length_error);
    // The length is valid again, which leaves the 15-byte destination as the one reason to throw.
    md5.InputLength = 10;
    md5.DigestBuffer = shortDigest;
    EXPECT_THROW(md5.ComputeDigest(), std::length_error);

    md5.DigestBuffer = digest;
    md5.InputType = TSourceType::SourceFile;
    md5.InputFilePath = "/nonexistent/tavo/file";
    EXPECT_THROW(md5.ComputeDigest(), std::system_error);
}

TEST(Letters, LowNibbleFirstThenHighNibble) {
    const uint8_t bytes[] = {0x00, 0xFF, 0x1E, 0xA5};
    // A stands for 0 and P for 15. 0x1E gives O for its low nibble 14, then B for 1; 0xA5 gives F,
    // then K.
    EXPECT_EQ(DigestToLetters(bytes), "AAPPOBFK");
    EXPECT_EQ(DigestToLetters(Md5Context::Digest("")), "ENNBMIJNPIAACLEAJOAIJAIJMOIPCEOH");
}

} // namespace
} // namespace tavo
