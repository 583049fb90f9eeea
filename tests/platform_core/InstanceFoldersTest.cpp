// Folders the program makes: the cache's mark, instance folders held by their instance and
// removed once it is gone, converted copies kept.
#include "platform/core/InstanceFolders.h"

#include "OtherInstance.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavo {
namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& p, const std::string& text = "x") {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

TEST(OwnedFolder, OnlyAFolderTheProgramMadeIsItsOwn) {
    test::TempDir dir;
    const std::string made = (dir / "made").string();
    EXPECT_TRUE(MakeOwnedFolder(made));
    EXPECT_TRUE(IsOwnedFolder(made));
    EXPECT_TRUE(MakeOwnedFolder(made + "/")) << "found made again";

    Touch(dir / "users" / "mine.txt"); // a folder of the same name the user made
    EXPECT_FALSE(MakeOwnedFolder((dir / "users").string()));
    EXPECT_FALSE(IsOwnedFolder((dir / "users").string()));
    EXPECT_FALSE(fs::exists(dir / "users" / OwnedFolderMark)) << "never marked afterwards";

    fs::create_directory_symlink(dir / "made", dir / "link");
    EXPECT_FALSE(IsOwnedFolder((dir / "link").string())) << "a link is never the folder";
    EXPECT_FALSE(MakeOwnedFolder((dir / "link").string()));

    ReleaseOwnedFolder(made);
    EXPECT_FALSE(fs::exists(made));
}

TEST(InstanceFolder, NamesAreEightUpperCaseHexDigits) {
    for (const char* name : {"00003D6B", "0000ABCD", "FFFFFFFF"})
        EXPECT_TRUE(IsInstanceFolderName(name)) << name;
    for (const char* name : {"00003d6b", "0000ABC", "0000ABCDE", "cache", "0000ABCG", ""})
        EXPECT_FALSE(IsInstanceFolderName(name)) << name;
    for (const char* name : {"tmp.kvx", "TMP.KVX", "tmp.2.kvx", "tmp.17.kvx"})
        EXPECT_TRUE(IsConvertedCopyName(name)) << name;
    for (const char* name : {"tmp_2.kvx", "tmp..kvx", "tmp.02.kvx", "tmp.kvx.1", "a.kvx"})
        EXPECT_FALSE(IsConvertedCopyName(name)) << name;
}

TEST(InstanceFolder, FoldersOfInstancesThatAreGoneAreRemovedAtTheNextStart) {
    test::TempDir dir;
    const std::string work = (dir / "lavoro").string() + "/";
    fs::create_directories(work);

    test::OtherInstance running(work);
    test::OtherInstance killed(work);
    test::OtherInstance killedBeforeItsMark(work, false);
    test::OtherInstance killedWithACopy(work);
    ASSERT_TRUE(running.running() && killed.running() && killedBeforeItsMark.running());
    Touch(fs::path(killedWithACopy.folder()) / "tmp.kvx", "converted");
    killed.Kill();
    killedBeforeItsMark.Kill();
    killedWithACopy.Kill();
    // Not the program's: other names, and a link named like an instance folder.
    Touch(dir / "lavoro" / "cache" / "page.htm");
    Touch(dir / "lavoro" / "documento.kvx");
    Touch(dir / "elsewhere" / "precious");
    fs::create_directory_symlink(dir / "elsewhere", dir / "lavoro" / "0000FFFE");
    // This instance's own folder is never taken for a dead one's.
    ASSERT_TRUE(ClaimInstanceFolder(work + "00000001"));
    Touch(dir / "lavoro" / "00000001" / "mine");

    RemoveStaleInstanceFolders(work, "00000001");
    EXPECT_FALSE(fs::exists(killed.folder()));
    EXPECT_FALSE(fs::exists(killedBeforeItsMark.folder()));
    EXPECT_TRUE(fs::exists(running.folder() + "/estratto.bin")) << "its instance still runs";
    EXPECT_TRUE(fs::exists(killedWithACopy.folder() + "/tmp.kvx")) << "a converted copy stays";
    EXPECT_FALSE(fs::exists(killedWithACopy.folder() + "/estratto.bin"));
    EXPECT_TRUE(fs::exists(dir / "lavoro" / "cache" / "page.htm"));
    EXPECT_TRUE(fs::exists(dir / "lavoro" / "documento.kvx"));
    EXPECT_TRUE(fs::exists(dir / "elsewhere" / "precious"));
    EXPECT_TRUE(fs::is_symlink(dir / "lavoro" / "0000FFFE"));
    EXPECT_TRUE(fs::exists(dir / "lavoro" / "00000001" / "mine"));

    // Emptied by its own instance, the folder goes; with a copy in it, only the rest goes.
    EmptyInstanceFolder(work + "00000001");
    EXPECT_FALSE(fs::exists(dir / "lavoro" / "00000001"));
    running.Kill();
    RemoveStaleInstanceFolders(work, "00000001");
    EXPECT_FALSE(fs::exists(running.folder()));

    // Relative or foreign work folders are never searched.
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.path());
    test::OtherInstance here("lavoro");
    here.Kill();
    for (const char* lavoro : {"lavoro/", "c:\\lavoro\\", ""})
        RemoveStaleInstanceFolders(lavoro, "");
    EXPECT_TRUE(fs::exists(here.folder()));
    fs::current_path(cwd);
}

TEST(InstanceFolder, AClaimedFolderIsHeldAndAConvertedCopyTakesAFreeName) {
    test::TempDir dir;
    const std::string work = (dir / "lavoro").string();
    const std::string own = work + "/0000ABCD";
    ASSERT_TRUE(ClaimInstanceFolder(own));
    EXPECT_TRUE(IsOwnedFolder(own));
    RemoveStaleInstanceFolders(work, "");
    EXPECT_TRUE(fs::exists(own)) << "held by this instance";

    EXPECT_EQ(ConvertedCopyPath(own), own + "/tmp.kvx");
    Touch(fs::path(own) / "tmp.kvx");
    EXPECT_EQ(ConvertedCopyPath(own), own + "/tmp.2.kvx");

    // Emptied and made again (the next document): held again.
    EmptyInstanceFolder(own);
    EXPECT_TRUE(fs::exists(own + "/tmp.kvx"));
    fs::remove(own + "/tmp.kvx");
    EmptyInstanceFolder(own);
    EXPECT_FALSE(fs::exists(own));
    ASSERT_TRUE(ClaimInstanceFolder(own));
    RemoveStaleInstanceFolders(work, "");
    EXPECT_TRUE(fs::exists(own));

    // A file in the folder's place cannot be had.
    Touch(dir / "lavoro" / "0000ABCE");
    EXPECT_FALSE(ClaimInstanceFolder(work + "/0000ABCE"));
    EmptyInstanceFolder(own);
}

} // namespace
} // namespace tavo
