// Stored paths with either separator, the Windows directory and case-blind file names.
#include "platform/core/Paths.h"
#include "platform/core/TextCase.h"
#include "platform/core/WindowsDir.h"

#include "EnvGuard.h"
#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace tavo {
namespace {

using test::EnvGuard;

TEST(Paths, BothSeparatorsAreRead) {
    EXPECT_EQ(ToLocalPath("c:\\kvx\\a.kvx"), "c:/kvx/a.kvx");
    EXPECT_EQ(FileNamePart("a\\b/c.kvx"), "c.kvx");
    EXPECT_EQ(FolderPart("a\\b/c.kvx"), "a\\b/");
    EXPECT_EQ(FolderPart("c.kvx"), "");
    EXPECT_EQ(ExtensionPart("dir.x\\name"), "");
    EXPECT_EQ(ExtensionPart("/d/n.tar.GZ"), ".GZ");
    EXPECT_EQ(ChangeExtension("a\\b.kvx", ".htm"), "a\\b.htm");
    EXPECT_EQ(JoinPath("/w/", "x"), "/w/x");
    EXPECT_EQ(JoinPath("/w", "/x"), "/w/x");
    EXPECT_EQ(JoinPath("", "x"), "x");
}

TEST(Paths, SafeFileNameKeepsOnlyTheLastComponent) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"pic.gif", "pic.gif"},  {"..\\..\\etc\\passwd", "passwd"},
                 {"/abs/x.bmp", "x.bmp"}, {"c:evil.gif", "evil.gif"},
                 {"dir/..", ""},          {"a\\.", ""},
                 {"trailing/", ""},       {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(SafeFileName(c.in), c.out) << c.in;
}

TEST(TextCase, UpperCasesWindows1252Letters) {
    EXPECT_EQ(UpperCp1252("caff\xE8 \xF7 \xFF z"), "CAFF\xC8 \xF7 \x9F Z");
    EXPECT_TRUE(EqualNoCaseCp1252("TavoEdit.INI", "tavoedit.ini"));
    EXPECT_FALSE(EqualNoCaseCp1252("a", "ab"));
    EXPECT_EQ(LowerCp1252("CAFF\xC8 \xD7 \x9F \x8A Z"), "caff\xE8 \xD7 \xFF \x9A z");
}

TEST(WindowsDir, ChosenFromTheEnvironmentInOrder) {
    EnvGuard a("TAVO_WINDIR"), b("XDG_CONFIG_HOME"), c("HOME");
    setenv("HOME", "/home/someone", 1);
    unsetenv("TAVO_WINDIR");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(WindowsDirectory(), "/home/someone/.config/tavo");
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(WindowsDirectory(), "/cfg/tavo");
    setenv("TAVO_WINDIR", "/win", 1);
    EXPECT_EQ(WindowsDirectory(), "/win");
}

TEST(WindowsDir, FileNamesMatchWithoutRegardToCase) {
    EnvGuard g("TAVO_WINDIR");
    test::TempDir dir;
    setenv("TAVO_WINDIR", dir.path().c_str(), 1);
    EXPECT_EQ(WindowsFile("tavoedit.ini"), dir / "tavoedit.ini");
    std::ofstream(dir / "TAVOEDIT.INI") << "[x]\n";
    EXPECT_EQ(WindowsFile("tavoedit.ini"), dir / "TAVOEDIT.INI");
}

} // namespace
} // namespace tavo

#include "platform/core/CommandLine.h"

namespace tavo {
namespace {

TEST(CommandLine, SplitsOnBlanksAndKeepsQuotedStretchesWhole) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitCommandLine("  prog  a\tb "), (V{"prog", "a", "b"}));
    EXPECT_EQ(SplitCommandLine("\"/opt/my prog\" \"\" x;rm -rf $HOME"),
              (V{"/opt/my prog", "", "x;rm", "-rf", "$HOME"}));
    EXPECT_EQ(SplitCommandLine(""), V{});
}

} // namespace
} // namespace tavo
