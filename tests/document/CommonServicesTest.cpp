// Shared helpers: extensions, separators, copies, temporary folders, filters, list search, colours.
#include "document/CommonServices.h"

#include "ScriptedMessageSink.h"
#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace tavo {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode so comparisons are byte for byte. A file that is missing or cannot be
// opened yields an empty string, just as an empty file does.
std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The result is the index of the matching table entry, and the table's size (4 here) stands for no
// match.
TEST(CommonServices, ClassifyExtension) {
    const ExtensionTable media = {".WAV", ".MID", ".AVI", ".MOV"};
    EXPECT_EQ(ClassifyExtension("clip.wav", media), 0);
    // The dot in the folder name must not count: stopping at it would give 2 for .AVI instead of 3
    // for .MOV.
    EXPECT_EQ(ClassifyExtension("c:\\dir.avi\\film.Mov", media), 3);
    EXPECT_EQ(ClassifyExtension("clip", media), 4);
    EXPECT_EQ(ClassifyExtension("clip.wave", media), 4);
    // Only the first 79 characters of the name count.
    EXPECT_EQ(ClassifyExtension(std::string(77, 'a') + ".wav", media), 4);
}

// Each function recognises only its own separator, so a path ending in a backslash still gains a
// slash. An empty string gains one too, while "abc" with a limit of 3 is already full and stays as
// it is.
TEST(CommonServices, TrailingSeparators) {
    struct Case {
        const char* in;
        size_t max;
        const char* back;
        const char* slash;
    } cases[] = {{"c:\\kvx", 127, "c:\\kvx\\", "c:\\kvx/"},
                 {"c:\\kvx\\", 127, "c:\\kvx\\", "c:\\kvx\\/"},
                 {"", 127, "\\", "/"},
                 {"/tavo/", 127, "/tavo/\\", "/tavo/"},
                 {"abc", 3, "abc", "abc"}};
    for (const Case& c : cases) {
        std::string a = c.in, b = c.in;
        EnsureTrailingBackslash(a, c.max);
        EnsureTrailingSlash(b, c.max);
        EXPECT_EQ(a, c.back) << c.in;
        EXPECT_EQ(b, c.slash) << c.in;
    }
}

TEST(CommonServices, InstanceHexIdIsEightUpperHexDigits) {
    std::string id = InstanceHexId();
    ASSERT_EQ(id.size(), 8u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST(CommonServices, CopyFileCheckedCopiesAndNeverEmptiesTheSource) {
    test::ScriptedMessageSink sink;
    test::TempDir dir;
    std::string big(100000, 'x');
    // Every seventh byte takes the low eight bits of its index. As 7 and 256 share no factor, all
    // byte values occur, zeros and line ends included, so a copy that treats the data as text
    // would show up.
    for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i);
    std::ofstream(dir / "a.gif", std::ios::binary) << big;
    // Needs a file system that distinguishes case; otherwise this write would replace the source
    // made just above.
    std::ofstream(dir / "A.GIF", std::ios::binary) << "old";

    // Names that differ only in case are two files here: the copy goes through.
    EXPECT_TRUE(CopyFileChecked((dir / "a.gif").string(), (dir / "A.GIF").string()));
    EXPECT_EQ(Slurp(dir / "A.GIF"), big);

    // The same file under another spelling copies nothing and keeps its bytes.
    fs::create_directory(dir / "sub");
    // Joining paths does not resolve "..", so the two strings differ while naming one file. The
    // folder "sub" has to exist for the path to resolve.
    std::string other = (dir / "sub" / ".." / "a.gif").string();
    EXPECT_FALSE(CopyFileChecked((dir / "a.gif").string(), other));
    fs::create_symlink(dir / "a.gif", dir / "link.gif");
    EXPECT_FALSE(CopyFileChecked((dir / "link.gif").string(), (dir / "a.gif").string()));
    EXPECT_EQ(Slurp(dir / "a.gif"), big);

    // A missing source fails silently, unlike an unwritable target, so the single message counted
    // further down can only come from the last copy.
    EXPECT_FALSE(CopyFileChecked((dir / "missing").string(), (dir / "x").string()));
    EXPECT_TRUE(sink.shown.empty());

    // A target that cannot be written is reported and leaves nothing behind.
    std::string bad = (dir / "nodir" / "x.gif").string();
    EXPECT_FALSE(CopyFileChecked((dir / "a.gif").string(), bad));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.lastText(),
              "Errore copiando il file: " + (dir / "a.gif").string() + " su:" + bad);
}

TEST(CommonServices, DeleteTempFolderRemovesFilesNotWhatLinksPointTo) {
    test::ScriptedMessageSink sink;
    test::TempDir dir;
    fs::create_directory(dir / "keep");
    std::ofstream(dir / "keep" / "precious") << "data";
    fs::create_directory(dir / "tmp");
    std::ofstream(dir / "tmp" / "a.gif") << "1";
    std::ofstream(dir / "tmp" / "b") << "2";
    // The link's target lies outside the deleted folder, so following the link instead of removing
    // it would lose "precious".
    fs::create_symlink(dir / "keep" / "precious", dir / "tmp" / "link");
    DeleteTempFolder((dir / "tmp").string());
    EXPECT_FALSE(fs::exists(dir / "tmp"));
    EXPECT_EQ(Slurp(dir / "keep" / "precious"), "data");

    // A sub-folder is not entered, so the folder stays.
    fs::create_directories(dir / "tmp2" / "inner");
    std::ofstream(dir / "tmp2" / "inner" / "f") << "3";
    DeleteTempFolder((dir / "tmp2").string());
    EXPECT_TRUE(fs::exists(dir / "tmp2" / "inner" / "f"));
    EXPECT_TRUE(sink.shown.empty());
}

TEST(CommonServices, FilterAndCompare) {
    // The accented letter and the ampersand are dropped, not replaced, which leaves the blanks on
    // both sides of the ampersand next to each other.
    EXPECT_EQ(FilterNameChars("Caff\xE8 & latte"), "Caff  latte");
    EXPECT_EQ(FilterNameChars("a\"#$%&<>\tb'(;=?~\x7F"), "ab'(;=?~");
    std::string s = "x<y>zzzz";
    // The limit counts the characters kept, not those read: the first three read are "x<y", which
    // would give only "xy".
    FilterNameCharsInPlace(s, 3);
    EXPECT_EQ(s, "xyz");
    EXPECT_EQ(CompareTextNoCase("Index", "iNDEX"), 0);
    // The shorter text comes first here and the result is still 1, so it must not be read as a
    // sort order.
    EXPECT_EQ(CompareTextNoCase("Index", "Indexx"), 1);
    EXPECT_EQ(CompareTextNoCase("\xE8", "\xC8"), 1); // only a-z are folded
}

// An in-memory list for the search, with -1 meaning that nothing is selected. ItemText does not
// check its index, so callers must stay within Count.
class VectorList : public WordList {
public:
    VectorList(std::vector<std::string> items, int selected)
        : items_(std::move(items)), selected_(selected) {}
    int Count() const override { return static_cast<int>(items_.size()); }
    std::string ItemText(int i) const override { return items_[i]; }
    int SelectedIndex() const override { return selected_; }
    void SelectItem(int i) override { selected_ = i; }

private:
    std::vector<std::string> items_;
    int selected_;
};

// The search begins after the selected item and tries that item last. From 1, "ave" finds Avenue
// at 2; from 2 it wraps past Paola to Dave at 1; from 0, "paola" comes round to 0 again.
TEST(CommonServices, FindWordInListSearchesOnAndWraps) {
    test::ScriptedMessageSink sink;
    struct Case {
        int selected;
        const char* word;
        int found;
    } cases[] = {{1, "ave", 2}, {2, "ave", 1}, {-1, "PAO", 0}, {0, "paola", 0}, {2, "zzz", -1}};
    for (const Case& c : cases) {
        VectorList list({"Paola", "Dave", "Avenue"}, c.selected);
        std::string word = c.word;
        EXPECT_EQ(FindWordInList(word, 79, list), c.found) << c.word << " from " << c.selected;
        // A failed search must leave the selection where it was.
        EXPECT_EQ(list.SelectedIndex(), c.found == WordNotFound ? c.selected : c.found);
    }
    // Only "zzz" fails, so one message is expected, and it shows the word in capitals.
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.lastText(), "La parola ZZZ non compare in nessuno degli elementi\rdella lista.");
}

TEST(CommonServices, Colours) {
    // A COLORREF holds red in its lowest byte, so FF, 80, 00 in reading order becomes 0x000080FF.
    EXPECT_EQ(HtmlColorToColorRef("#FF8000"), 0x000080FFu);
    EXPECT_EQ(ColorRefToHtmlColor(0x000080FF), "FF8000");
    EXPECT_EQ(ParseHtmlColor("00ff00\">"), 0x0000FF00u);
    EXPECT_EQ(ParseHtmlColor("12"), 0x12u); // short text: the rest count as 0
    // An invalid digit gives 0, so the result alone cannot tell it from a real '0'.
    EXPECT_EQ(HexDigitValue('g'), 0);
    EXPECT_EQ(HexDigitChar(16), '\0');
    EXPECT_EQ(HexDigitChar(11), 'B');
}

} // namespace
} // namespace tavo
