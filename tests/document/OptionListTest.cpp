// Option lists: three lines an option, incomplete ones not read.
#include "document/OptionList.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

// Checks how a stored list of options is read: a text line, a value line and a mark line each,
// where a mark beginning with x or y in either case means selected. ReadOption moves a position
// through the list one option at a time and sets it to npos at an incomplete one; ReadFirstOption
// takes just a caption and a mark.
TEST(OptionList, OptionsAreReadThreeLinesAtATime) {
    const std::vector<OptionEntry> romeAndMilan = {{"Roma", "rm", true}, {"Milano", "mi", false}};
    struct Case {
        std::string text;
        std::vector<OptionEntry> options;
    } cases[] = {
        {"Roma\nrm\nX\nMilano\nmi\n\n", romeAndMilan},
        {"Roma\r\nrm\r\nX\r\nMilano\r\nmi\r\n\r\n", romeAndMilan},
        {"Roma\nrm\nX\nMilano\nmi\n", {{"Roma", "rm", true}}}, // the last mark has no LF
        {"Roma\nrm\nX\nMilano\n", {{"Roma", "rm", true}}},
        {"a\nA\nx\nb\nB\ny\nc\nC\nY\nd\nD\nn\ne\nE\n-x\n",
         {{"a", "A", true},
          {"b", "B", true},
          {"c", "C", true},
          {"d", "D", false},
          {"e", "E", false}}},
        {std::string("a\nA\nx\n\0b\nB\nx\n", 13), {{"a", "A", true}}}, // a NUL ends the list
        {"", {}},
        {"\n\n\n", {{"", "", false}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadOptionList(c.text), c.options) << c.text;
}

TEST(OptionList, LongLinesAreCutAndIncompleteOptionsStopTheReading) {
    const std::string longLine(300, 'L');
    size_t pos = 0;
    std::string text, value;
    bool selected = false;
    const std::string list = longLine + "\n" + longLine + "\nx\nsolo testo\n";
    ReadOption(list, pos, text, 255, value, 10, selected);
    // Room for 255 yields 254 characters, while the value's limit of 10 is reached in full.
    EXPECT_EQ(text, std::string(254, 'L'));
    EXPECT_EQ(value, std::string(10, 'L'));
    EXPECT_TRUE(selected);
    // The position moves past the whole lines, not the cut ones: two of 301 with their LF, then
    // two characters for the mark line, 604 in all.
    EXPECT_EQ(pos, 2 * 301 + 2u);
    ReadOption(list, pos, text, 255, value, 255, selected);
    EXPECT_EQ(pos, std::string::npos);
    ReadOption(list, pos, text, 255, value, 255, selected);
    EXPECT_EQ(pos, std::string::npos) << "nothing follows an incomplete option";
}

TEST(OptionList, TheFirstOptionOfASingleButton) {
    struct Case {
        const char* text;
        const char* caption;
        bool selected;
    } cases[] = {
        {"S\xEC\nx\n", "S\xEC", true}, {"S\xEC\r\nY\r\n", "S\xEC", true},
        {"No\nn\n", "No", false},      {"No\nx", "No", false}, // the mark needs its LF
        {"No\n", "No", false},         {"senza fine", "(prima)", false},
    };
    for (const Case& c : cases) {
        // A text without any LF leaves the caption as it was, which this start value makes
        // visible.
        std::string caption = "(prima)";
        EXPECT_EQ(ReadFirstOption(c.text, caption, 254), c.selected) << c.text;
        EXPECT_EQ(caption, c.caption) << c.text;
    }
    std::string caption;
    ReadFirstOption(std::string(300, 'c') + "\nx\n", caption, 40);
    EXPECT_EQ(caption, std::string(40, 'c'));
}

} // namespace
} // namespace tavo
