// Rights lines and the entries of a course's lista.html.
#include "net/CourseIndex.h"
#include "net/UserRights.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(UserRights, OnlyTheWholeUserFieldMatches) {
    const std::vector<std::string> lines = {
        "ann   /w/storia/   /r/storia/   Storia moderna",
        "anna  /w/anna/     /r/anna/     Il corso di Anna",
        " ann  /w/blank/    /r/blank/    leading blank",
        "ann /w/solo/",
        "ann",
        "ANN /w/upper/ /r/upper/ x",
    };
    std::vector<CourseRight> rights = ParseUserRights(lines, "ann");
    ASSERT_EQ(rights.size(), 3u);
    EXPECT_EQ(rights[0].writeFolder, "/w/storia/");
    EXPECT_EQ(rights[0].readFolder, "/r/storia/");
    EXPECT_EQ(rights[0].description, "   Storia moderna"); // from the blank that ended the word
    // A line that ends after the write folder: empty read folder and description.
    EXPECT_EQ(rights[1].writeFolder, "/w/solo/");
    EXPECT_EQ(rights[1].readFolder, "");
    EXPECT_EQ(rights[1].description, "");
    EXPECT_EQ(rights[2].writeFolder, "");

    ASSERT_EQ(ParseUserRights(lines, "anna").size(), 1u);
    EXPECT_EQ(ParseUserRights(lines, "anna")[0].writeFolder, "/w/anna/");
    EXPECT_TRUE(ParseUserRights(lines, "").empty());
    EXPECT_EQ(
        ParseUserRights({"ann /w/ /r/ " + std::string(300, 'x')}, "ann")[0].description.size(),
        254u);
}

const IndexLines ClientIni = {"<LI><A HREF=\"", "\">", "</A>", "not read"};

const IndexLines Listed = {"<UL>",       "<!=corso.kvx>",  "<LI><A HREF=\"/w/corso.kvx\">",
                           "Corso</A>",  "<!=Storia.KVX>", "<LI><A HREF=\"/w/storia.kvx\">",
                           "Storia</A>", "<!/ fine>",      "</UL>"};

void Insert(IndexLines& index, std::string_view name, std::string_view title) {
    IndexLines entry = EntryLines(name, "/w/", title, ClientIni);
    size_t at = InsertionPoint(index, name);
    index.insert(index.begin() + long(at), entry.begin(), entry.end());
}

TEST(CourseIndex, EntriesAreInsertedBeforeTheEndMarkProgrammFirst) {
    IndexLines index = Listed;
    Insert(index, "nuovo.kvx", "Nuovo");
    EXPECT_EQ(EntryNames(index),
              (std::vector<std::string>{"corso.kvx", "storia.kvx", "nuovo.kvx"}));
    EXPECT_EQ(index[7], "<!=nuovo.kvx>");
    EXPECT_EQ(index[8], "<LI><A HREF=\"/w/nuovo.kvx\">");
    EXPECT_EQ(index[9], "Nuovo</A>");
    EXPECT_EQ(index[10], "<!/ fine>");

    Insert(index, "programma.kvx", "Programma");
    EXPECT_EQ(EntryNames(index).front(), "programma.kvx");
    EXPECT_EQ(index[1], "<!=programma.kvx>");

    // Without an end mark an entry goes before the last line.
    IndexLines open = {"<UL>", "</UL>"};
    Insert(open, "a.kvx", "A");
    EXPECT_EQ(open,
              (IndexLines{"<UL>", "<!=a.kvx>", "<LI><A HREF=\"/w/a.kvx\">", "A</A>", "</UL>"}));
}

TEST(CourseIndex, ReplacingAnEntryKeepsTheOthers) {
    IndexLines index = Listed;
    auto at = FindEntry(index, EntryMarker("storia.kvx")); // the marker's case does not matter
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, 4u);
    DeleteEntry(index, *at);
    Insert(index, "storia.kvx", "Storia, seconda edizione");
    EXPECT_EQ(EntryNames(index), (std::vector<std::string>{"corso.kvx", "storia.kvx"}));
    EXPECT_EQ(index[6], "Storia, seconda edizione</A>");
    EXPECT_EQ(index.size(), Listed.size());
    EXPECT_FALSE(FindEntry(index, EntryMarker("altro.kvx")));
}

TEST(CourseIndex, WithoutAnEndMarkTheLastEntryReachesTheEnd) {
    IndexLines index = {"<UL>", "<!=a.kvx>", "a", "<!=b.kvx>", "b", "</UL>", "</HTML>"};
    EXPECT_EQ(EntryNames(index), (std::vector<std::string>{"a.kvx", "b.kvx"}));
    DeleteEntry(index, *FindEntry(index, EntryMarker("b.kvx")));
    EXPECT_EQ(index, (IndexLines{"<UL>", "<!=a.kvx>", "a"}));
    // Names stop at the end mark.
    EXPECT_EQ(EntryNames({"<!=a.kvx>", "<!/>", "<!=b.kvx>"}), std::vector<std::string>{"a.kvx"});
}

TEST(CourseIndex, TitlesCannotBreakTheMarkers) {
    IndexLines index = Listed;
    Insert(index, "x.kvx", "<!/ the end\r\n<!=evil.kvx> & more");
    EXPECT_EQ(EntryNames(index), (std::vector<std::string>{"corso.kvx", "storia.kvx", "x.kvx"}));
    auto at = FindEntry(index, EntryMarker("x.kvx"));
    EXPECT_EQ(index[*at + 2], "&lt;!/ the end  &lt;!=evil.kvx&gt; &amp; more</A>");
    EXPECT_EQ(InsertionPoint(index, "y.kvx"), *at + 3);
}

} // namespace
} // namespace tavo
