// Install lists and names: entries kept inside the work folder, names found without regard
// to case, the CD-ROM rule, setup.lst, tavoedit.ini and the program group's command texts.
#include "installer/EditorIni.h"
#include "installer/InstallNames.h"
#include "installer/ProgramGroup.h"
#include "installer/SetupList.h"

#include "document/ProgramSettings.h"
#include "platform/core/ProfileFile.h"

#include "Loopback.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace tavo {
namespace {

using namespace tavo::test;
namespace fs = std::filesystem;

// Checks how the installer treats names and settings: list entries are confined and matched to
// files on disk, setup.lst and the editor's ini are read into settings, and program group commands
// are built and parsed back. The list and command tests work on texts in memory, while name
// matching and the ini test use temporary folders. The ini test also changes the environment and
// the global ProgramSettings, which its fixture puts back.
TEST(InstallNames, ListEntriesStayInsideTheWorkFolder) {
    // Both kinds of slash separate parts, and empty or '.' parts drop out as long as a name
    // remains. Refused are the entries with a '..' part, a leading or trailing separator, or a
    // drive letter, even one without a separator as in C:AUTOEXEC.BAT.
    struct Case {
        const char* entry;
        const char* confined; // nullptr: refused
    } cases[] = {
        {"TAVOEDIT", "TAVOEDIT"},
        {"SUB\\FILE.TXT", "SUB/FILE.TXT"},
        {"sub/deeper\\file.txt", "sub/deeper/file.txt"},
        {".\\A.KVX", "A.KVX"},
        {"SUB\\\\FILE.TXT", "SUB/FILE.TXT"},
        {"..\\..\\.bashrc", nullptr},
        {"SUB\\..\\..\\X", nullptr},
        {"..", nullptr},
        {"\\etc\\passwd", nullptr},
        {"/etc/passwd", nullptr},
        {"C:\\AUTOEXEC.BAT", nullptr},
        {"C:AUTOEXEC.BAT", nullptr},
        {"SUB\\", nullptr},
        {"", nullptr},
        {".", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<std::string> got = ConfineListEntry(c.entry);
        if (c.confined) {
            EXPECT_EQ(got.value_or("<refused>"), c.confined) << c.entry;
        } else {
            // The message is evaluated only when the expectation fails, that is when got holds a
            // value, so the dereference never meets an empty optional.
            EXPECT_FALSE(got) << c.entry << " -> " << *got;
        }
    }
}

TEST(InstallNames, NamesAreFoundWithoutRegardToCaseAndNewOnesMadeAsWritten) {
    TempDir dir;
    fs::create_directories(dir / "Sub");
    std::ofstream(dir / "Sub" / "Guida.kvx") << "x";
    std::ofstream(dir / "tavoedit") << "x";
    const std::string base = dir.path().string() + "/";
    EXPECT_EQ(ResolveNoCase(base, "TAVOEDIT"), (dir / "tavoedit").string());
    EXPECT_EQ(ResolveNoCase(base, "SUB/GUIDA.KVX"), (dir / "Sub" / "Guida.kvx").string());
    // Only the folder exists here: it takes its spelling from the disk, while the new file keeps
    // the one asked for.
    EXPECT_EQ(ResolveNoCase(base, "SUB/NEW.KVX"), (dir / "Sub" / "NEW.KVX").string());
    EXPECT_EQ(ResolveNoCase(base, "OTHER/GUIDA.KVX"), (dir / "OTHER" / "GUIDA.KVX").string());
}

TEST(InstallNames, SourcesThatCountAsCdrom) {
    TempDir dir;
    // Drives A to C do not count, D and E do. For Unix paths the whole folder name decides: /mnt
    // matches without a trailing slash, /mntx/ does not.
    struct Case {
        std::string source;
        bool cdrom;
    } cases[] = {
        {"C:\\SETUP\\", false},
        {"a:\\", false},
        {"B:\\", false},
        {"D:\\", true},
        {"e:\\tavo\\", true},
        {"/media/cdrom/", true},
        {"/run/media/ann/TAVO/", true},
        {"/mnt", true},
        {"/mntx/", false},
        {dir.path().string() + "/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsCdromSource(c.source), c.cdrom) << c.source;
}

TEST(SetupList, PresetsDisksAndDefaults) {
    ProfileFile list;
    // Two servers are told apart by section: [NetworkInstallPath] has Port and fills InstPort,
    // [Rete] has Porta and fills Porta. The install path and both base folders are left out, so
    // their presets are expected below.
    list.Parse("[Configurazione]\r\nLettore=1\r\nIpertestoPrincipale=corso.kvx\r\n"
               "NumeroIpertesti=2\r\n[NetworkInstallPath]\r\nServer=inst.example\r\n"
               "Port=8080\r\n[Rete]\r\nServer=up.example\r\nPorta=81\r\n"
               "[Disco1]\r\nfile0=tavord\r\nfile1=sub\\corso.kvx\r\nfile2=.\r\nfile3=ignored\r\n"
               "[Disco2]\r\nfile0=sky16v3c.dll\r\nfile1=\r\n[Disco3]\r\nfile0=\r\n");
    SetupConfig c = ReadSetupConfig(list);
    EXPECT_TRUE(c.CustomInstall);
    EXPECT_EQ(c.MainHypertext, "corso.kvx");
    EXPECT_EQ(c.NumeroIpertesti, 2);
    EXPECT_EQ(c.InstServer, "inst.example");
    EXPECT_EQ(c.InstPath, "/tavo/install");
    EXPECT_EQ(c.InstPort, 8080);
    EXPECT_EQ(c.Server, "up.example");
    EXPECT_EQ(c.Porta, 81);
    EXPECT_EQ(c.TavoBaseDir, "/tavo/");
    EXPECT_EQ(c.TavoBaseDir2, "/cgi-bin/cgi-tavo/");

    // Entries come back in upper case, unlike MainHypertext. A written '.', an empty value and a
    // missing key all read as '.', so callers have one value to test for.
    EXPECT_EQ(DiskEntry(list, 1, 0), "TAVORD");
    EXPECT_EQ(DiskEntry(list, 1, 1), "SUB\\CORSO.KVX");
    EXPECT_EQ(DiskEntry(list, 1, 2), ".");
    EXPECT_EQ(DiskEntry(list, 2, 1), "."); // empty
    EXPECT_EQ(DiskEntry(list, 2, 2), "."); // missing
    EXPECT_TRUE(DiskExists(list, 2));
    // The section alone is not enough: without a first file the disk does not exist.
    EXPECT_FALSE(DiskExists(list, 3)); // file0 empty
    EXPECT_FALSE(DiskExists(list, 4));

    SetupConfig none = ReadSetupConfig(ProfileFile());
    EXPECT_FALSE(none.CustomInstall);
    EXPECT_EQ(none.MainHypertext, "selfhelp.kvx");
    EXPECT_EQ(none.InstPort, 80);
}

// Points TAVO_WINDIR at an empty temporary folder for one test. The variable and ProgramSettings
// belong to the whole process, so without the restoring destructor later tests would see this
// test's values.
class EditorIniTest : public ::testing::Test {
protected:
    EditorIniTest() {
        const char* old = std::getenv("TAVO_WINDIR");
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (old) oldWindir_ = old;
        setenv("TAVO_WINDIR", windir.path().c_str(), 1);
        saved_ = ProgramSettings;
    }
    ~EditorIniTest() override {
        // An empty optional means the variable was not set, which differs from set but empty, so
        // it is removed again.
        if (oldWindir_) setenv("TAVO_WINDIR", oldWindir_->c_str(), 1);
        else unsetenv("TAVO_WINDIR");
        ProgramSettings = saved_;
    }
    TempDir windir;

private:
    std::optional<std::string> oldWindir_;
    TProgramSettings saved_;
};

TEST_F(EditorIniTest, ThePresetsAndTheSubsetWritten) {
    // An existing file under another case is the one read and written; its other keys stay.
    std::ofstream(windir / "TavoEdit.INI")
        << "[Opzioni]\r\nLavoroPath=c:\\kvx\\\r\nNumImageCache=12\r\n[Rete]\r\nUtente=anna\r\n"
           "[DefaultFile]\r\nFile1=/old/doc.kvx\r\n";
    ReadEditorIni("tavoedit.ini");
    EXPECT_EQ(ProgramSettings.LavoroPath, DefaultLavoroPath()); // another system's drive
    EXPECT_EQ(ProgramSettings.Utente, "anna");

    ProgramSettings.LavoroPath = "/home/anna/kvx/";
    ProgramSettings.Server = "up.example";
    ProgramSettings.Porta = 8081;
    ProgramSettings.TavoBaseDir = "/t/";
    ProgramSettings.TavoBaseDir2 = "/cgi/";
    ASSERT_TRUE(WriteEditorIni("TAVOEDIT.INI"));
    // On a file system that distinguishes case, writing by the given name would have left a second
    // file beside TavoEdit.INI.
    ASSERT_FALSE(fs::exists(windir / "TAVOEDIT.INI"));
    ProfileFile ini(windir / "TavoEdit.INI");
    EXPECT_EQ(ini.ReadString("Opzioni", "LavoroPath", "?"), "/home/anna/kvx/");
    EXPECT_EQ(ini.ReadString("Opzioni", "NumImageCache", "?"), "12");
    // The remembered file is blanked, not kept like NumImageCache; a missing key would give the
    // '?' default.
    EXPECT_EQ(ini.ReadString("DefaultFile", "File1", "?"), "");
    EXPECT_EQ(ini.ReadString("Rete", "Server", "?"), "up.example");
    EXPECT_EQ(ini.ReadInteger("Rete", "Porta", 0), 8081);
    EXPECT_EQ(ini.ReadString("Rete", "Utente", "?"), "anna");
    EXPECT_EQ(ini.ReadString("Rete", "TavoBaseDir", "?"), "/t/");
    EXPECT_EQ(ini.ReadString("Rete", "TavoBaseDir2", "?"), "/cgi/");

    ReadEditorIni("tavoedit.ini");
    EXPECT_EQ(ProgramSettings.LavoroPath, "/home/anna/kvx/");
}

TEST(ProgramGroupCommands, TheTextsAndTheirQuoting) {
    EXPECT_EQ(CreateGroupCommand("TAVO"), "[CreateGroup(\"TAVO\")]\r\n");
    EXPECT_EQ(AddItemCommand("/home/a/kvx/tavord", "TAVOrd"),
              "[AddItem(/home/a/kvx/tavord,TAVOrd)]\r\n");
    EXPECT_EQ(DeleteItemCommand("TAVO"), "[DeleteItem(TAVO)]\r\n");
    // A comma, quote or parenthesis would be taken for syntax, so such an argument is put in
    // quotes and its own quotes are doubled: x) "y".kvx becomes "x) ""y"".kvx".
    EXPECT_EQ(AddItemCommand("/home/a,b/x) \"y\".kvx", "x) \"y\".kvx"),
              "[AddItem(\"/home/a,b/x) \"\"y\"\".kvx\",\"x) \"\"y\"\".kvx\")]\r\n");

    // Built commands must parse back to the arguments they were made from. The closing line break
    // is optional, and a comma with nothing after it still gives a second, empty argument. An
    // unclosed quote, a quote inside an unquoted argument, and missing brackets or parentheses are
    // refused.
    struct Case {
        std::string text;
        std::vector<std::string> args; // empty verb: not a command
        std::string verb;
    } cases[] = {
        {CreateGroupCommand("TAVO"), {"TAVO"}, "CreateGroup"},
        {AddItemCommand("/a b/c,d", "n"), {"/a b/c,d", "n"}, "AddItem"},
        {AddItemCommand("/x/\"q\")", "m,n"), {"/x/\"q\")", "m,n"}, "AddItem"},
        {"[DeleteItem(x)]", {"x"}, "DeleteItem"},
        {"[AddItem(a,)]\r\n", {"a", ""}, "AddItem"},
        {"[AddItem(\"a)]", {}, ""},
        {"[AddItem(a\"b)]", {}, ""},
        {"AddItem(a)", {}, ""},
        {"[AddItem]", {}, ""},
    };
    for (const Case& c : cases) {
        std::optional<GroupCommand> got = ParseGroupCommand(c.text);
        if (c.verb.empty()) {
            EXPECT_FALSE(got) << c.text;
            continue;
        }
        // Ends the test on failure, since the lines below dereference the result.
        ASSERT_TRUE(got) << c.text;
        EXPECT_EQ(got->verb, c.verb);
        EXPECT_EQ(got->arguments, c.args) << c.text;
    }
}

} // namespace
} // namespace tavo
