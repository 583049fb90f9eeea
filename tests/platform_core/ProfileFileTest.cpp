// The profile file keeps what it does not change and reads like a Windows profile.
#include "platform/core/ProfileFile.h"

#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tavo {
namespace {

const char* const Sample = "; made by hand\r\n"
                           "[Opzioni]\r\n"
                           "LavoroPath=c:\\kvx\\\r\n"
                           "  NumImageCache = 45  \r\n"
                           "Quoted=\"  spaced  \"\r\n"
                           "Mystery=keep me\r\n"
                           "\r\n"
                           "[Altro]\r\n"
                           "x=1\r\n";

TEST(ProfileFile, ReadsSectionsAndKeysWithoutRegardToCase) {
    ProfileFile ini;
    ini.Parse(Sample);
    EXPECT_EQ(ini.ReadString("opzioni", "LAVOROPATH", "?"), "c:\\kvx\\");
    EXPECT_EQ(ini.ReadInteger("OPZIONI", "numimagecache", 30), 45);
    EXPECT_EQ(ini.ReadString("Opzioni", "Quoted", ""), "  spaced  ");
    EXPECT_EQ(ini.ReadString("Opzioni", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("Nowhere", "x", "dflt"), "dflt");
    EXPECT_EQ(ini.Keys("altro"), std::vector<std::string>{"x"});
}

TEST(ProfileFile, UnchangedFileSerializesToTheSameBytes) {
    ProfileFile ini;
    ini.Parse(Sample);
    EXPECT_EQ(ini.Serialize(), Sample);
    const char* lf = "[a]\nk=v\n\n[b]\nno equals sign here\n";
    ini.Parse(lf);
    EXPECT_EQ(ini.Serialize(), lf);
}

TEST(ProfileFile, WritesKeepOtherLinesAndAppendInPlace) {
    ProfileFile ini;
    ini.Parse(Sample);
    ini.WriteString("OPZIONI", "lavoropath", "/home/u/kvx\\");
    ini.WriteInteger("Opzioni", "New", -3);
    ini.WriteBool("Rete", "Flag", true);
    EXPECT_EQ(ini.Serialize(), "; made by hand\r\n"
                               "[Opzioni]\r\n"
                               "LavoroPath=/home/u/kvx\\\r\n"
                               "  NumImageCache = 45  \r\n"
                               "Quoted=\"  spaced  \"\r\n"
                               "Mystery=keep me\r\n"
                               "New=-3\r\n"
                               "\r\n"
                               "[Altro]\r\n"
                               "x=1\r\n"
                               "\r\n"
                               "[Rete]\r\n"
                               "Flag=1\r\n");
}

TEST(ProfileFile, TypedReadsFallBackOnValuesThatDoNotParse) {
    ProfileFile ini;
    ini.Parse("[s]\na=12x\nb=\nc=0x1F\nd=99999999999\ne=-40000\nf=2\ng=0\nh=$10\n");
    struct Case {
        const char* key;
        int32_t expect;
    } cases[] = {{"a", 7}, {"b", 7}, {"c", 31}, {"d", 7}, {"h", 16}, {"missing", 7}};
    for (const Case& c : cases) EXPECT_EQ(ini.ReadInteger("s", c.key, 7), c.expect) << c.key;
    EXPECT_EQ(ini.ReadSmallInt("s", "e", 5), 5); // out of 16-bit range
    EXPECT_TRUE(ini.ReadBool("s", "f", false));
    EXPECT_FALSE(ini.ReadBool("s", "g", true));
    EXPECT_TRUE(ini.ReadBool("s", "a", true));
}

TEST(ProfileFile, SaveAndLoadRoundTripThroughAFile) {
    test::TempDir dir;
    auto path = dir / "sub" / "t.ini";
    ProfileFile out(path);
    EXPECT_FALSE(out.loaded());
    out.WriteString("A", "k", "v\\w\xE8");
    ASSERT_TRUE(out.Save());
    ProfileFile in(path);
    EXPECT_TRUE(in.loaded());
    EXPECT_EQ(in.ReadString("a", "K", ""), "v\\w\xE8");
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    EXPECT_EQ(ss.str(), "[A]\r\nk=v\\w\xE8\r\n");
}

TEST(ProfileFile, SaveIntoAnUnwritableFolderFails) {
    ProfileFile ini(std::filesystem::path("/proc/no-such-dir/t.ini"));
    ini.WriteString("a", "b", "c");
    EXPECT_FALSE(ini.Save());
}

} // namespace
} // namespace tavo
