// Character entities: the name table, decoding and the escaping of typed and searched text.
#include "document/EntityTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using namespace tavo;

TEST(EntityTable, EveryNameDecodesToItsOwnCharacter) {
    std::set<std::string> names;
    for (int i = 0; i < EntityCount; ++i) {
        std::string text = std::string("&") + EntityTable[i] + ";";
        int length = 0;
        EXPECT_EQ(DecodeEntity(text.c_str(), length), EntityCharacter(i)) << EntityTable[i];
        EXPECT_EQ(length, static_cast<int>(text.size())) << EntityTable[i];
        names.insert(EntityTable[i]);
    }
    EXPECT_EQ(names.size(), 100u);
    EXPECT_EQ(EntityCharacter(0), 34);
    EXPECT_EQ(EntityCharacter(3), 62);
    EXPECT_EQ(EntityCharacter(4), 160);
    EXPECT_EQ(EntityCharacter(99), 255);
}

TEST(EntityTable, NamesSitAtTheirCodes) {
    struct {
        int code;
        const char* name;
    } rows[] = {{160, "nbsp"},   {169, "copy"},   {175, "hibar"},  {183, "middot"}, {191, "iquest"},
                {192, "Agrave"}, {198, "AElig"},  {208, "ETH"},    {215, "times"},  {223, "szlig"},
                {224, "agrave"}, {232, "egrave"}, {247, "divide"}, {254, "thorn"},  {255, "yuml"}};
    for (const auto& r : rows) EXPECT_STREQ(EntityTable[r.code - 156], r.name) << r.code;
}

TEST(EntityTable, Decode) {
    struct {
        const char* text;
        unsigned char c;
        int length;
    } rows[] = {
        {"&amp;", '&', 5},    {"&lt", '<', 3},      {"&gt;x", '>', 4},    {"&quot;", '"', 6},
        {"&nbsp;", 160, 6},   {"&yuml;", 255, 6},   {"&hibar;", 175, 7},  {"&macr;", ' ', 1},
        {"&Agrave;", 192, 8}, {"&agrave;", 224, 8}, {"&AGRAVE;", ' ', 1}, {"&#65;", 'A', 5},
        {"&#1234;", 123, 5},  {"&#300;", 44, 6},    {"&#9", 9, 3},        {"&foo;", ' ', 1},
        {"&ampere", '&', 4},  {"&#;", ' ', 1},      {"&#x41;", ' ', 1},   {"&;", ' ', 2},
        {"&", ' ', 1},
    };
    for (const auto& r : rows) {
        int length = -1;
        EXPECT_EQ(DecodeEntity(r.text, length), r.c) << r.text;
        EXPECT_EQ(length, r.length) << r.text;
    }
}

TEST(EntityTable, EscapeChar) {
    struct {
        unsigned char c;
        const char* escaped;
    } rows[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {1, ""},        {31, ""},
                {'\n', ""},     {'a', "a"},    {' ', " "},    {0xE8, "\xE8"}, {';', ";"}};
    for (const auto& r : rows) EXPECT_EQ(EscapeChar(r.c), r.escaped) << int(r.c);
    EXPECT_EQ(EscapeChar('&', 3), "&am");
}

TEST(EntityTable, EscapeSearchText) {
    EXPECT_EQ(EscapeSearchText("a < b"), "a&lt;b");
    EXPECT_EQ(EscapeSearchText("x\ty &z>\r\n"), "xy&amp;z&gt;");
    EXPECT_EQ(EscapeSearchText("citt\xE0"), "citt\xE0");
    std::string cut = EscapeSearchText(std::string(100, '<'));
    EXPECT_EQ(cut.size(), 127u);
    EXPECT_EQ(cut.substr(0, 8), "&lt;&lt;");
    EXPECT_EQ(EscapeSearchText("abcdef", 4), "abcd");
}
