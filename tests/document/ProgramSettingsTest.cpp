// tavoedit.ini: defaults, limits, and a write that keeps what it does not own.
#include "document/ProgramSettings.h"

#include "platform/core/ProfileFile.h"

#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tavo {
namespace {

// The settings are one global object, so it is put back to the defaults before and after a test; a
// value left by one test would otherwise pass for a default in the next.
class ProgramSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ProgramSettings = DefaultProgramSettings(); }
    void TearDown() override { ProgramSettings = DefaultProgramSettings(); }

    // Binary mode returns the bytes as they are on disk, so a search covers the whole file and not
    // just keys a parser would recognise.
    static std::string Slurp(const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    test::TempDir dir;
};

TEST_F(ProgramSettingsTest, NoFileGivesTheDefaults) {
    // Both values are set away from their start state to show that reading the settings resets
    // them even when there is no file.
    SessionPassword = "secret";
    ExportType = 2;
    ReadSettings(dir / "tavoedit.ini", true);
    const TProgramSettings& s = ProgramSettings;
    EXPECT_EQ(s.LavoroPath, DefaultLavoroPath());
    // `back()` needs a string that is not empty; a default work folder always has at least its
    // closing slash.
    EXPECT_EQ(s.LavoroPath.back(), '/');
    EXPECT_EQ(s.HcpPath, "");
    EXPECT_EQ(s.NumImageCache, 30);
    EXPECT_EQ(s.Porta, 80);
    EXPECT_EQ(s.TavoBaseDir2, "/cgi-bin/cgi-tavo/");
    EXPECT_TRUE(s.AutoRicLink && s.FastRedraw && s.StampaTras1 && s.Sugg && s.Virgolette);
    EXPECT_FALSE(s.NonCaricareIm60 || s.DbTest || s.Browse);
    EXPECT_EQ(s.RtfHalfPointSizeTable, DefaultRtfHalfPointSizes);
    EXPECT_EQ(SessionPassword, "");
    EXPECT_EQ(ExportType, 0);
    // The window positions have their own reader, which must supply defaults for a missing file as
    // well.
    WindowPositions p = ReadWindowPositions(dir / "tavoedit.ini");
    EXPECT_EQ(p.EditLeft, 165);
    EXPECT_EQ(p.EditWidth, 620);
    EXPECT_EQ(p.EditHeight, 550);
}

// A work folder that names no absolute folder here would leave documents
// without their extracted files: the default folder takes its place.
TEST_F(ProgramSettingsTest, AWorkFolderThatIsNoAbsolutePathTakesTheDefault) {
    struct Case {
        const char* stored;
        const char* read; // nullptr: the default
    } cases[] = {{"", nullptr},
                 {"kvx/", nullptr},
                 {"c:\\kvx\\", nullptr},
                 {"./kvx/", nullptr},
                 {"/home/u/kvx/", "/home/u/kvx/"}};
    // Parsing from memory keeps the disk out of it. A drive letter path counts as relative on this
    // platform, so it falls to the default just like "kvx/".
    for (const Case& c : cases) {
        ProfileFile ini;
        ini.Parse(std::string("[Opzioni]\nLavoroPath=") + c.stored + "\n");
        ReadSettings(ini, true);
        EXPECT_EQ(ProgramSettings.LavoroPath, c.read ? c.read : DefaultLavoroPath()) << c.stored;
    }
}

// The default stands in for such a folder only while the program runs: the
// file keeps what the user wrote, unless another folder was chosen since.
TEST_F(ProgramSettingsTest, AWorkFolderReadAsTheDefaultIsWrittenBackAsItWas) {
    // The table below stores a pointer into this string, so it has to live as long as the loop.
    const std::string chosen = (dir / "scelta").string() + "/";
    // An empty stored value is the exception to keeping what was there: nothing is worth
    // preserving, so the default folder is written. A folder chosen after the read wins over the
    // stored text.
    struct Case {
        const char* stored;
        const char* chosen; // nullptr: the folder read is kept
        std::string written;
    } cases[] = {{"c:\\kvx\\", nullptr, "c:\\kvx\\"},
                 {"kvx/", nullptr, "kvx/"},
                 {"", nullptr, DefaultLavoroPath()},
                 {"/home/u/kvx/", nullptr, "/home/u/kvx/"},
                 {"c:\\kvx\\", chosen.c_str(), chosen}};
    const auto path = dir / "tavoedit.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before it is read. Truncating removes what the previous case wrote.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << "[Opzioni]\r\nLavoroPath=" << c.stored << "\r\n";
        ReadSettings(path, true);
        if (c.chosen) ProgramSettings.LavoroPath = c.chosen;
        // A null pointer leaves the window positions out of the write.
        ASSERT_TRUE(WriteSettings(path, nullptr));
        // A newly opened profile reads from disk, so the check sees what was stored and not the
        // settings in memory.
        EXPECT_EQ(ProfileFile(path).ReadString("Opzioni", "LavoroPath", "?"), c.written);
    }
    // The file and the settings are both cleared, since the loop ends with a chosen folder in
    // memory and on disk, and either could hide the default.
    std::filesystem::remove(path);
    ProgramSettings = DefaultProgramSettings();
    ASSERT_TRUE(WriteSettings(path, nullptr));
    EXPECT_EQ(ProfileFile(path).ReadString("Opzioni", "LavoroPath", "?"), DefaultLavoroPath())
        << "a first start writes the default";
}

// Text that is too long is cut to its field, 50 characters of `Utente` to 40 and 100 of `File1` to
// 79. A number that cannot be read or lies outside its range is replaced as a whole: 99999 gives
// port 80, not a clipped value.
TEST_F(ProgramSettingsTest, ValuesAreCutAndBadNumbersTakeTheDefault) {
    ProfileFile ini;
    ini.Parse("[Opzioni]\nLavoroPath=/" + std::string(200, 'x') +
              "\nNumImageCache=lots\nCacheOrd=70000\nVirgolette=0\n"
              "[Rete]\nUtente=" +
              std::string(50, 'u') +
              "\nPorta=99999\n"
              "[Font]\nsize3=abc\nsize4=18\n"
              "[DefaultFile]\nFile1=" +
              std::string(100, 'f') + "\n");
    ReadSettings(ini, true);
    const TProgramSettings& s = ProgramSettings;
    // A folder is never cut into another: the work folder is held whole.
    EXPECT_EQ(s.LavoroPath, "/" + std::string(200, 'x'));
    EXPECT_EQ(s.NumImageCache, 30);
    // 70000 does not fit in 16 bits, so this also shows that the value is held in a wider type.
    EXPECT_EQ(s.CacheOrd, 70000);
    EXPECT_FALSE(s.Virgolette);
    EXPECT_EQ(s.Utente, std::string(40, 'u'));
    EXPECT_EQ(s.Porta, 80);
    EXPECT_EQ(s.FontSizeTable[3], 12);
    EXPECT_EQ(s.FontSizeTable[4], 18);
    EXPECT_EQ(s.DocumentPath, std::string(79, 'f'));
}

// A file written by hand with every key of the settings, each away from its
// default: a key the program spells otherwise leaves its default and fails here.
TEST_F(ProgramSettingsTest, EveryKeyOfAFileWrittenByHandIsRead) {
    const auto fixture =
        std::filesystem::path(TAVO_TESTS_DIR) / "document" / "fixtures" / "tavoedit_every_key.ini";
    // A missing file would silently give the defaults and make the checks below fail one by one;
    // stopping here names the real cause.
    ASSERT_TRUE(std::filesystem::exists(fixture));
    ReadSettings(fixture, true);
    const TProgramSettings& s = ProgramSettings;
    EXPECT_TRUE(s.NonCaricareIm60);
    EXPECT_FALSE(s.AutoRicLink);
    EXPECT_FALSE(s.FastRedraw);
    EXPECT_FALSE(s.StampaTras1);
    EXPECT_TRUE(s.DbTest);
    EXPECT_TRUE(s.Browse);
    EXPECT_FALSE(s.Sugg);
    EXPECT_FALSE(s.Virgolette);
    EXPECT_EQ(s.LavoroPath, "/srv/corsi/kvx/");
    EXPECT_EQ(s.HcpPath, "/opt/hcp/hcw.exe");
    EXPECT_EQ(s.NumImageCache, 12);
    EXPECT_EQ(s.CacheOrd, 4711);
    EXPECT_EQ(s.FontSizeTable, (FontSizes{7, 9, 11, 13, 17, 21, 29}));
    EXPECT_EQ(s.PrintFontSizeTable, (FontSizes{5, 7, 9, 11, 15, 19, 27}));
    EXPECT_EQ(s.RtfHalfPointSizeTable, (FontSizes{14, 18, 22, 26, 34, 42, 58}));
    EXPECT_EQ(s.Server, "corsi.example.org");
    EXPECT_EQ(s.Porta, 8080);
    EXPECT_EQ(s.TavoBaseDir, "/corsi/");
    EXPECT_EQ(s.TavoBaseDir2, "/cgi-bin/corsi/");
    EXPECT_EQ(s.Utente, "maestra");
    // Rows 1 and 40 are filled and those between must stay empty, which catches a row number that
    // is misread or shifted.
    EXPECT_EQ(s.Extensions[1].ext, ".wav");
    EXPECT_EQ(s.Extensions[1].comm, "suoni");
    EXPECT_EQ(s.Extensions[1].path, "/usr/bin/aplay");
    EXPECT_EQ(s.Extensions[40].ext, ".pdf");
    EXPECT_EQ(s.Extensions[40].comm, "documenti");
    EXPECT_EQ(s.Extensions[40].path, "c:\\acro\\acrord.exe");
    for (int i = 2; i < 40; ++i) EXPECT_EQ(s.Extensions[i].ext, "") << i;
    EXPECT_EQ(s.DocumentPath, "/home/maestra/storia.kvx");

    // The positions come from the same file but through their own function, so `ReadSettings`
    // alone does not cover them.
    const WindowPositions p = ReadWindowPositions(fixture);
    EXPECT_EQ(p.EditTop, 12);
    EXPECT_EQ(p.EditLeft, 34);
    EXPECT_EQ(p.EditHeight, 456);
    EXPECT_EQ(p.EditWidth, 789);
    EXPECT_EQ(p.ToolTop, 5);
    EXPECT_EQ(p.ToolLeft, 6);
}

TEST_F(ProgramSettingsTest, ReaderProgramDoesNotTakeTheLastDocument) {
    // The same profile is read twice, so the flag is the sole difference: false leaves the path
    // empty although the key is there.
    ProfileFile ini;
    ini.Parse("[DefaultFile]\nFile1=/x/a.kvx\n");
    ReadSettings(ini, false);
    EXPECT_EQ(ProgramSettings.DocumentPath, "");
    ReadSettings(ini, true);
    EXPECT_EQ(ProgramSettings.DocumentPath, "/x/a.kvx");
}

TEST_F(ProgramSettingsTest, WriteKeepsUnknownKeysAndBackslashesAndForgetsClearedRows) {
    auto path = dir / "tavoedit.ini";
    // The value ending in a backslash is deliberate: a parser that took it for an escape or a
    // continued line would damage it.
    std::ofstream(path, std::ios::binary) << "[Opzioni]\r\nVirgolette=0\r\nMine=a\\b\\\r\n"
                                             "[Extensions]\r\next2=.old\r\ncomm2=old one\r\n"
                                             "path2=c:\\old.exe\r\n[Other]\r\nz=1\r\n";
    ReadSettings(path, true);
    ProgramSettings.HcpPath = "c:\\hcp\\hc.exe";
    // Command and path of the row are left filled, so it is the empty extension alone that makes
    // the writer delete the three keys.
    ProgramSettings.Extensions[2].ext.clear(); // cleared in the grid: its keys go
    ProgramSettings.Extensions[5] = {".wav", "suoni", "/usr/bin/play"};
    // Memory now says true and the file 0. The file's value must survive, and reading it again
    // brings back false.
    ProgramSettings.Virgolette = true; // never written
    ProgramSettings.DocumentPath = "";
    // Positions go in by pointer because the writer corrects them in place: 700 and 900 are
    // replaced by 0 both in this record and in the file.
    WindowPositions pos;
    pos.EditTop = 700;
    pos.EditLeft = 900;
    ASSERT_TRUE(WriteSettings(path, &pos));
    EXPECT_EQ(pos.EditTop, 0);
    EXPECT_EQ(pos.EditLeft, 0);

    ProfileFile back(path);
    EXPECT_EQ(back.ReadString("Opzioni", "Mine", ""), "a\\b\\");
    EXPECT_EQ(back.ReadString("Opzioni", "Virgolette", ""), "0");
    EXPECT_EQ(back.ReadString("Opzioni", "HcpPath", ""), "c:\\hcp\\hc.exe");
    EXPECT_EQ(back.ReadString("Other", "z", ""), "1");
    for (const char* key : {"ext2", "comm2", "path2"})
        EXPECT_FALSE(back.KeyExists("Extensions", key)) << key;
    EXPECT_EQ(back.ReadString("Extensions", "path5", ""), "/usr/bin/play");
    // A row that was never filled gets no keys, not even empty ones.
    EXPECT_FALSE(back.KeyExists("Extensions", "ext1"));
    EXPECT_EQ(back.ReadString("EditPos", "Top", ""), "0");
    // An empty document path still writes its key, unlike an empty extension row.
    EXPECT_TRUE(back.KeyExists("DefaultFile", "File1"));
    EXPECT_EQ(Slurp(path).find("Virgolette=1"), std::string::npos);

    // Reading the file again shows the state after a restart; a row deleted only in memory would
    // reappear here.
    ReadSettings(path, true);
    EXPECT_EQ(ProgramSettings.Extensions[2].ext, ""); // not back at the next start
    EXPECT_EQ(ProgramSettings.Extensions[2].path, "");
    EXPECT_FALSE(ProgramSettings.Virgolette);
}

TEST_F(ProgramSettingsTest, SessionPasswordIsNeverWritten) {
    auto path = dir / "tavoedit.ini";
    SessionPassword = "hunter2-typed";
    ASSERT_TRUE(WriteSettings(path, nullptr));
    // Searching the raw bytes for a part of the password finds it under whatever key or section it
    // might have been stored.
    EXPECT_EQ(Slurp(path).find("hunter2"), std::string::npos);
    // With null positions the section is not created at all, so a later read takes the default
    // positions.
    EXPECT_FALSE(ProfileFile(path).SectionExists("EditPos"));
}

TEST_F(ProgramSettingsTest, ProgramCommandsAreKeptPerDocumentInTheWorkFolder) {
    // The slash is added because the work folder is held with a closing one, as the default shows.
    ProgramSettings.LavoroPath = dir.path().string() + "/";
    // The key joins "p", the number and the file name without its folder. Backslash and slash both
    // end a folder, so "c:\docs\corso.kvx" and "/other/place/corso.kvx" share the key
    // "p3corso.kvx".
    ASSERT_TRUE(WriteProgramCommand(3, "c:\\docs\\corso.kvx", "/usr/bin/calc -x"));
    EXPECT_EQ(ReadProgramCommand(3, "/other/place/corso.kvx"), "/usr/bin/calc -x");
    // Another number makes another key, and a key that is absent reads as an empty command.
    EXPECT_EQ(ReadProgramCommand(4, "corso.kvx"), "");
    EXPECT_EQ(ProfileFile(dir / "prog.ini").ReadString("Programmi", "p3corso.kvx", ""),
              "/usr/bin/calc -x");
}

} // namespace
} // namespace tavo
