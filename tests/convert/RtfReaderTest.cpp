// The RTF reader: control words and their ends, groups skipped or read as text, blocks.
#include "convert/RtfReader.h"

#include "ScriptedMessageSink.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

// Feeds short RTF fragments from memory to a reader and checks what it returns and where it stops.
// The reader is always one character ahead: a control word, a group skip and a group text each
// hand back the character that ended them, and the next call to Next goes on from there. The cases
// rely on that hand-over, so after a group they read one more character to prove that nothing was
// lost or taken twice.
TEST(RtfReader, ControlWordsEndAtTheirDelimiter) {
    struct Case {
        const char* after; // the text after the backslash
        const char* word;
        char next;    // the character that ended it
        bool lineEnd; // a line end stood before it
    } cases[] = {
        {"b x", "b", ' ', false},
        {"b0 x", "b0", ' ', false},
        {"fs24\\i", "fs24", '\\', false},
        {"li-360 x", "li-360", ' ', false},
        {"par\r\nWorld", "par", 'W', true},
        {"par\nWorld", "par", 'W', true},
        {"pa\r\nr", "pa", 'r', true},
        {"rdblquote.", "rdblquote", '.', false},
        {"b0,", "b0", ',', false},
        {"'e9x", "'e9", 'x', false},
        {"'E0 ", "'E0", ' ', false},
        {"~a", "~", 'a', false},
        {"{b", "{", 'b', false},
        {"*\\x", "*", '\\', false},
        {"u8212?", "u8212", '?', false},
    };
    for (const Case& c : cases) {
        // A fresh source and reader per row, so one row's position and line-end state cannot reach
        // the next.
        MemoryRtfSource source(c.after);
        RtfReader reader(source);
        int next = 0;
        EXPECT_EQ(reader.ReadControlWord(10, next), c.word) << c.after;
        // The reader returns characters as int, so the expected one is widened without a sign to
        // compare equally for bytes above 127.
        EXPECT_EQ(next, static_cast<unsigned char>(c.next)) << c.after;
        EXPECT_EQ(reader.LineEndBefore(), c.lineEnd) << c.after;
    }
    // A word longer than the capacity is cut, and read whole.
    MemoryRtfSource source("abcdefghijklmnop x");
    RtfReader reader(source);
    int next = 0;
    // Ten of the sixteen letters are kept, yet the reported end is the space after the sixteenth,
    // so the surplus is not left behind as text.
    EXPECT_EQ(reader.ReadControlWord(10, next), "abcdefghij");
    EXPECT_EQ(next, ' ');
}

TEST(RtfReader, GroupsAreSkippedOrReadAsText) {
    struct Case {
        const char* rest; // the rest of a group, after its first word
        const char* text;
    } cases[] = {
        {" # topic_id}tail", "# topic_id"},
        {"{\\super #} topic}tail", "# topic"},
        {"\\f0\\froman Times New Roman;}tail", "Times New Roman;"},
        {" K citt\\'e0; caf\\'E8}tail", "K citt\xE0; caf\xE8"},
        {" a\\{b\\}c\\\\d}tail", "a{b}c\\d"},
        {" keep{\\*\\falt Other} this}tail", "keep this"},
        {" x\\'zzy}tail", "xy"},
    };
    for (const Case& c : cases) {
        MemoryRtfSource source(c.rest);
        RtfReader reader(source);
        std::string text;
        // The first character is passed in because callers have already read it. The closing brace
        // of the outer group comes back, while the one in "{\super #} topic}" ends just the inner
        // group and leaves "# topic".
        EXPECT_EQ(reader.ReadGroupText(reader.Next(), 255, text), '}') << c.rest;
        EXPECT_EQ(text, c.text) << c.rest;
        EXPECT_EQ(reader.Next(), 't') << c.rest;
    }
    // Escaped braces and backslashes are not counted.
    MemoryRtfSource source("a{b\\}c{\\{}}\\\\}d");
    RtfReader reader(source);
    // Depth goes 1, 2 at "{b", 3 at "c{", then back to 0 at the brace before "d". Counting the
    // escaped "\}" would stop the skip too early.
    EXPECT_EQ(reader.SkipGroup(reader.Next()), '}');
    EXPECT_EQ(reader.Next(), 'd');
}

TEST(RtfReader, BlocksFollowOneAnotherAndTheEndIsToldOnce) {
    // Three bytes short of a block: the backslash, "p" and "a" fill it and "r" opens the next, so
    // the word must survive a block change.
    std::string bytes(RtfReader::BlockSize - 3, 'a');
    bytes += "\\par\r\nb";
    MemoryRtfSource source(bytes);
    RtfReader reader(source);
    for (size_t i = 0; i < RtfReader::BlockSize - 3; ++i) ASSERT_EQ(reader.Next(), 'a');
    ASSERT_EQ(reader.Next(), '\\');
    int next = 0;
    EXPECT_EQ(reader.ReadControlWord(10, next), "par");
    EXPECT_EQ(next, 'b');
    EXPECT_EQ(reader.Consumed(), bytes.size());

    test::ScriptedMessageSink boxes;
    // The first read past the last byte gives the end mark silently; the message comes with a
    // further read, and repeating it shows no second box.
    EXPECT_EQ(reader.Next(), RtfEndChar);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_TRUE(boxes.shown.empty());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(reader.Next(), RtfEndChar);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText(), "Fine file raggiunta!");
}

} // namespace
} // namespace tavo
