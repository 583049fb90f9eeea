// The picture dialog's rules: the same file name as another picture's, and where a
// picture made transparent is written.
#include "app/logic/PictureChoice.h"

#include "document/ObjectStore.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tavo {
namespace {

// Checks two rules for picture files: when a chosen file name collides with that of another
// picture in the store, and which path a transparent copy gets. The first compares names against
// prepared picture records, the second against files in a temporary folder.
TEST(PictureChoice, TheSameFileNameAsAPictureInUseOtherThanTheObjectsOwn) {
    // The arrays may be there already from an earlier test in the same program, so they are
    // allocated only when missing.
    ASSERT_TRUE(ObjectStore.HasArrays() || ObjectStore.AllocateArrays());
    ResetDocument();
    const int32_t used = AllocObjectSlot(immagine);
    ObjectStore.Image(used).Status = 0;
    ObjectStore.Image(used).Path.assign("C:\\IMMAGINI\\FOTO.GIF");
    const int32_t freed = AllocObjectSlot(immagine);
    ObjectStore.Image(freed).Path.assign("/vecchie/prato.gif"); // still free
    // Names are compared without their folder and without regard to case, so foto.gif meets
    // C:\IMMAGINI\FOTO.GIF. The caller is the object's present path; choosing that same path again
    // is no clash.
    struct Case {
        const char* path;
        const char* caller;
        uint8_t kind;
        bool clash;
    } cases[] = {
        {"/home/u/foto.gif", "default.gif", immagine, true},
        {"/home/u/foto.gif", "/home/u/foto.gif", immagine, false},
        {"/home/u/foto2.gif", "default.gif", immagine, false},
        {"/home/u/prato.gif", "default.gif", immagine, false},
        {"/home/u/foto.gif", "default.gif", mappaClic, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureNameClashes(c.kind, c.path, c.caller), c.clash)
            << c.path << " " << c.caller;
    ResetDocument();
}

TEST(PictureChoice, ACopyNeverTakesTheNameOfAFileThatIsThere) {
    test::TempDir dir;
    const std::string folder = dir.path().string();
    EXPECT_EQ(TransparentCopyPath(folder, "/home/u/Logo.GIF"), folder + "/Logo.GIF");
    std::ofstream(folder + "/Logo.GIF") << "x";
    std::ofstream(folder + "/Logo_1.GIF") << "x";
    // Logo.GIF and Logo_1.GIF exist, so the number goes up to the first free name. It stands
    // before the extension, whose case is kept.
    EXPECT_EQ(TransparentCopyPath(folder, "/home/u/Logo.GIF"), folder + "/Logo_2.GIF");
    EXPECT_EQ(TransparentCopyPath("", "/home/u/Logo.GIF"), "");
}

} // namespace
} // namespace tavo
