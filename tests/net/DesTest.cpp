// DES: published known answers, the three modes, chaining across calls, files and size checks.
#include "net/TDES.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace tavo {
namespace {

std::vector<uint8_t> FromHex(std::string_view hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

std::string ToHex(std::span<const uint8_t> bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (uint8_t b : bytes) s += {digits[b >> 4], digits[b & 15]};
    return s;
}

std::string KeyText(std::string_view hex) {
    auto bytes = FromHex(hex);
    return std::string(bytes.begin(), bytes.end());
}

// Enciphers `plain` as a byte array in one call; returns the output as hex.
std::string Encipher(TDES& des, const std::vector<uint8_t>& plain, bool skip = false) {
    std::vector<uint8_t> out(des.OutputLength(plain.size()));
    des.InputType = TSourceType::SourceByteArray;
    des.InputArray = plain;
    des.InputLength = uint16_t(plain.size());
    des.OutputArray = out;
    des.Encipher(skip);
    return ToHex(out);
}

std::string Decipher(TDES& des, const std::vector<uint8_t>& cipher) {
    std::vector<uint8_t> out(des.OutputLength(cipher.size()));
    std::copy(cipher.begin(), cipher.end(), des.DataBuffer.begin());
    des.InputLength = uint16_t(cipher.size());
    des.OutputArray = out;
    des.DecipherData();
    return ToHex(out);
}

// A component with its key (and chaining register) set up: an empty input produces nothing.
void Prepared(TDES& des, std::string_view keyHex, TCipherMode mode, std::string_view ivHex = {}) {
    des.SetKey(KeyText(keyHex));
    des.CipherMode = mode;
    des.IVector.assign(KeyText(ivHex));
    des.InputType = TSourceType::SourceString;
    des.InputString.assign("");
    des.Encipher(false);
}

struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Single blocks from the known answer tests of NIST Special Publication 800-17 (Modes of
// Operation Validation System): a NIST publication, not a FIPS one. The FIPS PUB 81 examples
// follow below.
TEST(Des, KnownAnswersBlockByBlockInEcb) {
    const std::vector<Vector> vectors = {
        // NIST SP 800-17, table 1: variable plaintext known answer test
        {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
        {"0101010101010101", "4000000000000000", "DD7F121CA5015619"},
        {"0101010101010101", "2000000000000000", "2E8653104F3834EA"},
        {"0101010101010101", "0000000000000001", "166B40B44ABA4BD6"},
        // NIST SP 800-17, table 2: variable key known answer test
        {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
        {"4001010101010101", "0000000000000000", "0EEC1487DD8C26D5"},
        {"2001010101010101", "0000000000000000", "7AD16FFB79C45926"},
        {"1001010101010101", "0000000000000000", "D3746294CA6A6CF3"},
        // NIST SP 800-17, table 3: permutation operation known answer test
        {"1046913489980131", "0000000000000000", "88D55E54F54C97B4"},
        {"1007103489988020", "0000000000000000", "0C0CC00C83EA48FD"},
        {"10071034C8980120", "0000000000000000", "83BC8EF3A6570183"},
        {"1046103489988020", "0000000000000000", "DF725DCAD94EA2E9"},
        // NIST SP 800-17, table 4: substitution table known answer test
        {"7CA110454A1A6E57", "01A1D6D039776742", "690F5B0D9A26939B"},
        {"07A1133E4A0B2686", "0248D43806F67172", "868EBB51CAB4599A"},
        {"3849674C2602319E", "51454B582DDF440A", "7178876E01F19B2A"},
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.key);
        TDES des;
        des.SetKey(KeyText(v.key));
        des.CipherMode = TCipherMode::ECBMode;
        EXPECT_EQ(Encipher(des, FromHex(v.plain)), v.cipher);
        EXPECT_EQ(Decipher(des, FromHex(v.cipher)), v.plain);
    }
}

// The examples of FIPS PUB 81 (DES Modes of Operation): key 0123456789ABCDEF, plain text
// "Now is the time for all ", initialisation vector 1234567890ABCDEF.
constexpr const char* FipsKey = "0123456789ABCDEF";
constexpr const char* FipsIv = "1234567890ABCDEF";
const std::string FipsText = "Now is the time for all ";

TEST(Des, ModesOfTheFipsExampleFromAString) {
    const std::vector<std::pair<TCipherMode, const char*>> modes = {
        // FIPS PUB 81, appendix B: the electronic codebook example
        {TCipherMode::ECBMode, "3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53"},
        // FIPS PUB 81, appendix C: the cipher block chaining example
        {TCipherMode::CBCMode, "E5C7CDDE872BF27C43E934008C389C0F683788499A7C05F6"},
        // FIPS PUB 81, appendix D: the 64-bit cipher feedback example
        {TCipherMode::CFBMode, "F3096249C7F46E51A69E839B1A92F78403467133898EA622"},
    };
    for (auto [mode, expected] : modes) {
        SCOPED_TRACE(int(mode));
        TDES des;
        des.SetKey(KeyText(FipsKey));
        des.CipherMode = mode;
        des.IVector.assign(KeyText(FipsIv));
        std::vector<uint8_t> out(24);
        des.InputType = TSourceType::SourceString;
        des.InputString.assign(FipsText);
        des.OutputArray = out;
        des.Encipher(false);
        EXPECT_EQ(des.InputLength, 24);
        EXPECT_EQ(ToHex(out), expected);

        TDES back;
        Prepared(back, FipsKey, mode, FipsIv);
        EXPECT_EQ(Decipher(back, out),
                  ToHex(std::vector<uint8_t>(FipsText.begin(), FipsText.end())));
    }
}

TEST(Des, ShortInputIsZeroPaddedInEcbAndCbcButNotInCfb) {
    std::vector<uint8_t> five(FipsText.begin(), FipsText.begin() + 5);
    std::vector<uint8_t> padded = five;
    padded.resize(8, 0);

    TDES ecb;
    ecb.SetKey(KeyText(FipsKey));
    std::string got = Encipher(ecb, five);
    EXPECT_EQ(got.size(), 16u);
    EXPECT_EQ(got, Encipher(ecb, padded));
    EXPECT_EQ(ecb.InputLength, 8);

    TDES cfb;
    cfb.SetKey(KeyText(FipsKey));
    cfb.CipherMode = TCipherMode::CFBMode;
    cfb.IVector.assign(KeyText(FipsIv));
    EXPECT_EQ(Encipher(cfb, five), "F3096249C7");
    EXPECT_EQ(cfb.InputLength, 5);

    // Empty input gives no output and needs no output buffer.
    TDES empty;
    empty.SetKey(KeyText(FipsKey));
    EXPECT_EQ(Encipher(empty, {}), "");
}

TEST(Des, SkippingTheSetUpContinuesTheChain) {
    std::vector<uint8_t> first(FipsText.begin(), FipsText.begin() + 8);
    std::vector<uint8_t> second(FipsText.begin() + 8, FipsText.begin() + 16);
    TDES des;
    des.SetKey(KeyText(FipsKey));
    des.CipherMode = TCipherMode::CBCMode;
    des.IVector.assign(KeyText(FipsIv));
    EXPECT_EQ(Encipher(des, first), "E5C7CDDE872BF27C");
    EXPECT_EQ(Encipher(des, second, true), "43E934008C389C0F");
    // Without skipping, each call starts again from the initialisation vector.
    EXPECT_EQ(Encipher(des, first), "E5C7CDDE872BF27C");
    EXPECT_EQ(Encipher(des, first), "E5C7CDDE872BF27C");

    // A short CFB segment is shifted into the register from the right: after "Now i" the
    // register is the IV's last three bytes and F3096249C7 (computed with OpenSSL's DES).
    std::vector<uint8_t> text(FipsText.begin(), FipsText.end());
    TDES shifted;
    shifted.SetKey(KeyText(FipsKey));
    shifted.CipherMode = TCipherMode::CFBMode;
    shifted.IVector.assign(KeyText(FipsIv));
    EXPECT_EQ(Encipher(shifted, {text.begin(), text.begin() + 5}), "F3096249C7");
    EXPECT_EQ(Encipher(shifted, {text.begin() + 5, text.begin() + 13}, true), "00E660F11968ABB3");
    // Deciphering follows the same register.
    TDES cfb;
    cfb.SetKey(KeyText(FipsKey));
    cfb.CipherMode = TCipherMode::CFBMode;
    cfb.IVector.assign(KeyText(FipsIv));
    std::string a = Encipher(cfb, {text.begin(), text.begin() + 13});
    std::string b = Encipher(cfb, {text.begin() + 13, text.end()}, true);
    TDES back;
    Prepared(back, FipsKey, TCipherMode::CFBMode, FipsIv);
    std::string plain = Decipher(back, FromHex(a));
    plain += Decipher(back, FromHex(b));
    EXPECT_EQ(plain, ToHex(text));
}

TEST(Des, AnEmptyInitialisationVectorBecomesPrintableAndStays) {
    TDES des;
    des.SetKey("12345678");
    des.CipherMode = TCipherMode::CBCMode;
    std::vector<uint8_t> block(8, 'x');
    std::string first = Encipher(des, block);
    std::string iv = des.IVector.str();
    ASSERT_EQ(iv.size(), 8u);
    for (char c : iv) EXPECT_TRUE(c >= 33 && c <= 125) << int(c);
    EXPECT_EQ(Encipher(des, block), first);
    EXPECT_EQ(des.IVector.str(), iv);
}

TEST(Des, FilesGoThroughInChunksAndContinueTheChain) {
    test::TempDir dir;
    std::vector<uint8_t> data(4096 * 2 + 1003);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 31 + 7);
    std::ofstream(dir / "in", std::ios::binary)
        .write(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()));

    for (TCipherMode mode : {TCipherMode::ECBMode, TCipherMode::CBCMode, TCipherMode::CFBMode}) {
        SCOPED_TRACE(int(mode));
        TDES file;
        file.SetKey(KeyText(FipsKey));
        file.CipherMode = mode;
        file.IVector.assign(KeyText(FipsIv));
        file.InputType = TSourceType::SourceFile;
        file.InputFilePath = dir / "in";
        file.OutputFilePath = dir / "out";
        file.Encipher(false);
        std::ifstream in(dir / "out", std::ios::binary);
        std::vector<uint8_t> got{std::istreambuf_iterator<char>(in), {}};

        TDES array;
        array.SetKey(KeyText(FipsKey));
        array.CipherMode = mode;
        array.IVector.assign(KeyText(FipsIv));
        std::string expected;
        for (size_t pos = 0; pos < data.size(); pos += 4096) {
            std::vector<uint8_t> chunk(data.begin() + pos,
                                       data.begin() + std::min(pos + 4096, data.size()));
            expected += Encipher(array, chunk, pos > 0);
        }
        EXPECT_EQ(got.size(), array.OutputLength(data.size()));
        EXPECT_EQ(ToHex(got), expected);
    }
}

TEST(Des, SizesAndKeysAreChecked) {
    std::vector<uint8_t> data(5000);
    std::vector<uint8_t> out(5000);
    TDES des;
    des.SetKey("1234567");
    des.InputType = TSourceType::SourceByteArray;
    des.InputArray = std::span(data).first(16);
    des.OutputArray = out;
    des.InputLength = 16;
    EXPECT_THROW(des.Encipher(false), std::length_error); // key under 8 characters

    des.SetKey("12345678");
    des.InputLength = 17; // beyond the caller's array
    EXPECT_THROW(des.Encipher(false), std::length_error);
    des.InputArray = data;
    des.InputLength = 4097; // beyond one call's buffer
    EXPECT_THROW(des.Encipher(false), std::length_error);
    des.InputLength = 9;
    des.OutputArray = std::span(out).first(9); // 9 bytes need 16 in ECB
    EXPECT_THROW(des.Encipher(false), std::length_error);

    test::TempDir dir;
    des.InputType = TSourceType::SourceFile;
    des.InputFilePath = dir / "missing";
    des.OutputFilePath = dir / "out";
    EXPECT_THROW(des.Encipher(false), std::system_error);
    EXPECT_FALSE(std::filesystem::exists(dir / "out")); // the input is opened first
    des.InputFilePath = dir / "in";
    std::ofstream(dir / "in") << "data";
    des.OutputFilePath = dir / "no" / "such" / "folder";
    EXPECT_THROW(des.Encipher(false), std::system_error);
}

} // namespace
} // namespace tavo
