// The help macro's words: the page after the last blank, the file whole.
#include "platform/core/HelpMacro.h"

#include <gtest/gtest.h>

#include <string>

namespace tavo {
namespace {

TEST(ParseHelpMacro, PageAfterTheLastBlankAndTheFileWhole) {
    const std::string longFolder = "/home/u/" + std::string(300, 'w') + "/";
    struct Case {
        std::string text, verb, file, page;
    };
    const Case cases[] = {
        {"visualizza /home/u/kvx/selfhelp.kvx 14", "VISUALIZZA", "/home/u/kvx/selfhelp.kvx", "14"},
        {"Show /a/b.kvx 7", "SHOW", "/a/b.kvx", "7"},
        // Blanks in folder names belong to the file.
        {"visualizza /home/u/i miei file/selfhelp.kvx 30", "VISUALIZZA",
         "/home/u/i miei file/selfhelp.kvx", "30"},
        // A long work folder is kept whole, and so is the page after it.
        {"visualizza " + longFolder + "selfhelp.kvx 135", "VISUALIZZA", longFolder + "selfhelp.kvx",
         "135"},
        // Without a second blank the rest is both the file and the page text.
        {"visualizza selfhelp.kvx", "VISUALIZZA", "selfhelp.kvx", "selfhelp.kvx"},
        {"visualizza", "VISUALIZZA", "", ""},
        // Only the first line counts.
        {"visualizza /a.kvx 5\r\nvisualizza /b.kvx 6", "VISUALIZZA", "/a.kvx", "5"},
        {"apri /a.kvx 5", "APRI", "/a.kvx", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const HelpMacro m = ParseHelpMacro(c.text);
        EXPECT_EQ(m.verb, c.verb);
        EXPECT_EQ(m.file, c.file);
        EXPECT_EQ(m.page, c.page);
    }
}

} // namespace
} // namespace tavo
