// Character entities: the name table, decoding and the escaping of typed and searched text.
#include "document/EntityTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace tavo;

// The hundred names and their characters, written out from the list of
// entities the markup knows (the Latin-1 names, with 175 called "hibar"),
// not taken from the table under test.
TEST(EntityTable, EveryNameDecodesToItsOwnCharacter) {
    struct Entity {
        const char* name;
        int code;
    };
    // The order counts: row i is compared with entry i of the table, so a new name has to go in at
    // the same position in both.
    const Entity entities[] = {
        {"quot", 34},    {"amp", 38},     {"lt", 60},      {"gt", 62},      {"nbsp", 160},
        {"iexcl", 161},  {"cent", 162},   {"pound", 163},  {"curren", 164}, {"yen", 165},
        {"brvbar", 166}, {"sect", 167},   {"uml", 168},    {"copy", 169},   {"ordf", 170},
        {"laquo", 171},  {"not", 172},    {"shy", 173},    {"reg", 174},    {"hibar", 175},
        {"deg", 176},    {"plusmn", 177}, {"sup2", 178},   {"sup3", 179},   {"acute", 180},
        {"micro", 181},  {"para", 182},   {"middot", 183}, {"cedil", 184},  {"sup1", 185},
        {"ordm", 186},   {"raquo", 187},  {"frac14", 188}, {"frac12", 189}, {"frac34", 190},
        {"iquest", 191}, {"Agrave", 192}, {"Aacute", 193}, {"Acirc", 194},  {"Atilde", 195},
        {"Auml", 196},   {"Aring", 197},  {"AElig", 198},  {"Ccedil", 199}, {"Egrave", 200},
        {"Eacute", 201}, {"Ecirc", 202},  {"Euml", 203},   {"Igrave", 204}, {"Iacute", 205},
        {"Icirc", 206},  {"Iuml", 207},   {"ETH", 208},    {"Ntilde", 209}, {"Ograve", 210},
        {"Oacute", 211}, {"Ocirc", 212},  {"Otilde", 213}, {"Ouml", 214},   {"times", 215},
        {"Oslash", 216}, {"Ugrave", 217}, {"Uacute", 218}, {"Ucirc", 219},  {"Uuml", 220},
        {"Yacute", 221}, {"THORN", 222},  {"szlig", 223},  {"agrave", 224}, {"aacute", 225},
        {"acirc", 226},  {"atilde", 227}, {"auml", 228},   {"aring", 229},  {"aelig", 230},
        {"ccedil", 231}, {"egrave", 232}, {"eacute", 233}, {"ecirc", 234},  {"euml", 235},
        {"igrave", 236}, {"iacute", 237}, {"icirc", 238},  {"iuml", 239},   {"eth", 240},
        {"ntilde", 241}, {"ograve", 242}, {"oacute", 243}, {"ocirc", 244},  {"otilde", 245},
        {"ouml", 246},   {"divide", 247}, {"oslash", 248}, {"ugrave", 249}, {"uacute", 250},
        {"ucirc", 251},  {"uuml", 252},   {"yacute", 253}, {"thorn", 254},  {"yuml", 255},
    };
    // Stops the build when the two lists differ in length, so the loop neither skips a table entry
    // nor reads past the end of this list.
    static_assert(std::size(entities) == EntityCount);
    for (int i = 0; i < EntityCount; ++i) {
        const Entity& e = entities[i];
        EXPECT_STREQ(EntityTable[i], e.name) << "entry " << i;
        // The "x" after the semicolon shows that decoding stops at the end of the reference. For
        // "&amp;x", six characters long, the length must be 5, with the ampersand and the
        // semicolon counted.
        const std::string text = std::string("&") + e.name + ";x";
        int length = 0;
        EXPECT_EQ(DecodeEntity(text.c_str(), length), e.code) << e.name;
        EXPECT_EQ(length, static_cast<int>(text.size()) - 1) << e.name;
        // The way back from a table index to its character has to agree with decoding the name.
        EXPECT_EQ(EntityCharacter(i), e.code) << e.name;
    }
}

TEST(EntityTable, NamesSitAtTheirCodes) {
    struct {
        int code;
        const char* name;
    } rows[] = {{160, "nbsp"},   {169, "copy"},   {175, "hibar"},  {183, "middot"}, {191, "iquest"},
                {192, "Agrave"}, {198, "AElig"},  {208, "ETH"},    {215, "times"},  {223, "szlig"},
                {224, "agrave"}, {232, "egrave"}, {247, "divide"}, {254, "thorn"},  {255, "yuml"}};
    // Four names, quot, amp, lt and gt, come before the run that starts at code 160. Code 160
    // therefore sits at index 4, which gives the offset 156, and code 255 sits at 99, the last
    // entry. Codes below 160 don't follow this rule.
    for (const auto& r : rows) EXPECT_STREQ(EntityTable[r.code - 156], r.name) << r.code;
}

// Names are case-sensitive and may lack the semicolon, so "&ampere" gives "&" and leaves "ere" as
// text. An unknown name gives a blank for the ampersand alone, and the rest stays in the text. A
// number takes at most seven digits: "&#12345678;" ends after 9 characters, leaving "8;" behind.
TEST(EntityTable, Decode) {
    struct {
        const char* text;
        unsigned char c;
        // How many characters of the text the reference uses up, which is how far a caller has to
        // move on.
        int length;
    } rows[] = {
        {"&amp;", '&', 5},
        {"&lt", '<', 3},
        {"&gt;x", '>', 4},
        {"&quot;", '"', 6},
        {"&nbsp;", 160, 6},
        {"&yuml;", 255, 6},
        {"&hibar;", 175, 7},
        {"&macr;", ' ', 1},
        {"&Agrave;", 192, 8},
        {"&agrave;", 224, 8},
        {"&AGRAVE;", ' ', 1},
        {"&#65;", 'A', 5},
        {"&#0065;", 'A', 7},
        {"&#9", 9, 3},
        {"&foo;", ' ', 1},
        {"&ampere", '&', 4},
        {"&#;", ' ', 1},
        {"&#x;", ' ', 1},
        {"&#xg1;", ' ', 1},
        {"&;", ' ', 2},
        {"&", ' ', 1},
        // Code 0 would put a NUL into the text: a blank takes its place.
        {"&#0;", ' ', 4},
        {"&#000", ' ', 5},
        {"&#256;", ' ', 6},
        {"&#512", ' ', 5},
        // Codes of today's pages: hexadecimal, and above 255 the code page's own byte
        // or, without one, a blank over the whole reference.
        {"&#x41;", 'A', 6},
        {"&#X41", 'A', 5},
        {"&#xe9;", 0xE9, 6},
        {"&#xE8;x", 0xE8, 6},
        {"&#8217;", 0x92, 7},
        {"&#x2019;", 0x92, 8},
        {"&#x20AC;", 0x80, 8},
        {"&#8364;", 0x80, 7},
        {"&#x0;", ' ', 5},
        {"&#1234;", ' ', 7},
        {"&#300;", ' ', 6},
        {"&#x4E2D;", ' ', 8},
        {"&#x1F600;", ' ', 9},
        {"&#12345678;", ' ', 9},
    };
    for (const auto& r : rows) {
        // No row expects -1, so a call that fails to set the length is noticed.
        int length = -1;
        EXPECT_EQ(DecodeEntity(r.text, length), r.c) << r.text;
        EXPECT_EQ(length, r.length) << r.text;
    }
}

// Markup characters become entities, control characters and 127 vanish, and bytes above 127 pass
// unchanged.
TEST(EntityTable, EscapeChar) {
    struct {
        unsigned char c;
        const char* escaped;
    } rows[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {1, ""},        {31, ""},  {'\n', ""},
                {127, ""},      {'a', "a"},    {' ', " "},    {0xE8, "\xE8"}, {';', ";"}};
    for (const auto& r : rows) EXPECT_EQ(EscapeChar(r.c), r.escaped) << int(r.c);
    // The second argument limits the length of the result and may cut an entity in the middle.
    EXPECT_EQ(EscapeChar('&', 3), "&am");
}

TEST(EntityTable, EscapeSearchText) {
    // Blanks are dropped along with control characters, so a search for "a < b" doesn't depend on
    // spacing.
    EXPECT_EQ(EscapeSearchText("a < b"), "a&lt;b");
    EXPECT_EQ(EscapeSearchText("x\ty &z>\r\n"), "xy&amp;z&gt;");
    EXPECT_EQ(EscapeSearchText("citt\xE0"), "citt\xE0");
    std::string cut = EscapeSearchText(std::string(100, '<'));
    // A hundred "<" would need 400 characters. The default limit of 127 holds 31 whole "&lt;",
    // which make 124, and the first three characters of another.
    EXPECT_EQ(cut.size(), 127u);
    EXPECT_EQ(cut.substr(0, 8), "&lt;&lt;");
    // A limit given by the caller replaces the default of 127.
    EXPECT_EQ(EscapeSearchText("abcdef", 4), "abcd");
}
