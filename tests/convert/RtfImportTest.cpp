// The RTF import: the tokeniser and its format stack, the header, refusals,
// footnotes, hot links, keywords, Help projects and plain pages.
#include "ConvertFixture.h"

#include "document/ObjectRef.h"
#include "document/PageMarkup.h"

#include <algorithm>

#include <functional>

namespace tavo {
namespace {

using namespace tavo::test;

class RtfImportTest : public ConvertTest {};

constexpr const char* PlainTail = "<BR>\n<BR>\n";
const std::string ElevenLineFeeds(ObjectTagLength, '\n');

std::string Link(int32_t page) { return MakeObjectTag(MakeObjectRef(testoHtml, uint32_t(page))); }

struct TokenCase {
    const char* body;
    std::string expected; // the page's text between its first LF and its closing breaks
    std::function<void(RtfImportOptions&)> set = nullptr;
};

TEST_F(RtfImportTest, ControlWordsGroupsAndText) {
    const TokenCase cases[] = {
        // A line end ends a control word; the text after it is kept.
        {"Hello\\par\r\nWorld", "Hello<BR>\nWorld"},
        {"Hello\\par World", "Hello<BR>\nWorld"},
        {"\\b\r\n Bold\\b0", "<B> Bold</B>"},
        // Paragraph ends before any text write nothing; a run of them writes one break.
        {"\\par\\par\\par Text\\par\\par\\par More", "Text<BR>\nMore"},
        {"Text\\par\\'c8 vero", "Text<BR>\n\xC8 vero"},
        {"one\\par two", "one two", [](RtfImportOptions& o) { o.NoParEnds = true; }},
        // Hexadecimal characters: six accented letters become entities, others are the
        // byte itself; markup characters are escaped and NUL is dropped.
        {"\\'e0 \\'E0 \\'e9 x\\'e8\\'ec\\'f2\\'f9",
         "&agrave \xE0 &eacute x&egrave&igrave&ograve&ugrave"},
        {"\\'3c\\'00\\'3e\\\\<\\}&", "&lt;&gt;\\&lt;}&amp;"},
        // Characters by code point, their stand-ins skipped.
        {"citt\\u224? caff\\u232\\'e8 \\u8220?x\\u8221? \\uc0\\u8364  euro",
         "citt&agrave caff&egrave \x93x\x94 \x80 euro"},
        {"a < b & c > d", "a &lt; b &amp; c &gt; d"},
        // Control symbols write nothing (\~ \-) or their character (\{ \}); the text
        // after them is kept, and so is a blank after a group's brace.
        {"a\\tab b\\~c\\-d\\{e\\}", "a<BR>\nbcd{e}"},
        {"\\b Bold\\b0 , plain {\\b group} after", "<B>Bold</B>, plain <B>group</B> after"},
        {"\\line x\\bullet \\lquote y\\rdblquote", "<BR>\nx*'y\""},
        {"\\plain \\b\\i both\\plain  plain", "<B><I>both</I></B> plain"},
        {"{\\pict\\wmetafile8 0123abcd}after", "[ image ]after"},
        {"{\\*\\bkmkstart x}kept", "kept"},
        {"\\tldot item", "<LI>\nitem"},
        // The fixed-font switch, with and without shrinking, in a group and out.
        {"A\\f1 B\\f0 C", "A<FONT SIZE=2><PRE>\nB</PRE>\n<FONT SIZE=3>C"},
        {"A{\\f1 B}C", "A<FONT SIZE=2><PRE>\nB</PRE>\n<FONT SIZE=3>C"},
        {"A\\f1 B\\f0 C", "A<PRE>\nB</PRE>\nC", [](RtfImportOptions& o) { o.ShrinkFixed = false; }},
        {"A\\f7 B", "AB"}, // beyond the font table: proportional
        // Alignment: centring opens at \qc and closes at the group's brace.
        {"{\\qc Title}\\par Body", "<CENTER          >\nTitle<DIV ALIGN=LEFT  >\n<BR>\nBody"},
        // Sizes against the half-point thresholds 12, 16, 20, 24, 32, 40.
        {"\\fs20 a\\fs24 b\\fs11 c\\fs40 d", "a<FONT SIZE=4>b<FONT SIZE=1>c<FONT SIZE=6>d",
         [](RtfImportOptions& o) { o.SizesOn = true; }},
        {"\\fs40 big", "big"}, // sizes ignored by default
        // Colours index the fixed table; a colour already in force writes nothing.
        {"x\\cf2 blue\\cf2  again\\cf99 x", "x<FONT COLOR=#00FFFF>blue againx",
         [](RtfImportOptions& o) { o.ColoursOn = true; }},
        {"x\\cf2 blue", "xblue"},
        // Underlined text with no hidden target is no link.
        {"{\\ul word} rest", ElevenLineFeeds + "word rest"},
    };
    for (const TokenCase& c : cases) {
        ResetDocument();
        options = RtfImportOptions{};
        if (c.set) c.set(options);
        EXPECT_EQ(PlainPage(c.body), "\n" + c.expected + PlainTail) << c.body;
    }
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();
}

TEST_F(RtfImportTest, HeaderGroupsArePassedByNameAndTheTextAfterThemKept) {
    const std::string tables =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}";
    const std::pair<std::string, std::string> cases[] = {
        {tables + "Text}", "Text"},
        {tables + "{\\info{\\title T}{\\author A}}Text}", "Text"},
        {tables + "{\\stylesheet{\\s0 Normal;}}{\\*\\generator W;}{\\info{\\title T}}Text}",
         "Text"},
        {tables + "{\\b Bold} text}", "<B>Bold</B> text"},
        {tables + "\r\n{\\info{\\title T}}\r\n\\pard\\plain Text}", "Text"},
    };
    for (const auto& [rtf, text] : cases) {
        ResetDocument();
        Import(rtf, PlainRtfImport);
        ASSERT_EQ(ObjectStore.Count(testoHtml), 1) << rtf;
        EXPECT_EQ(PageText(0), "\n" + text + PlainTail) << rtf;
    }
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();
}

TEST_F(RtfImportTest, FilesThatAreNotRtfAreRefusedWithOneMessage) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "Formato non riconosciuto"},
        {"plain text, not RTF at all", "Formato non riconosciuto"},
        {"{\\rtx1 nearly}", "Formato non riconosciuto"},
        {"{\\rtf1\\ansi no font table", "Formato non riconosciuto: font table errata"},
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}Text without colours}",
         "Formato non riconosciuto: color table errata"},
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}}Text}",
         "Formato non riconosciuto: color table errata"},
    };
    for (const auto& [rtf, message] : cases) {
        ResetDocument();
        boxes.shown.clear();
        report = RecordingReport{};
        Import(rtf, PlainRtfImport);
        ASSERT_EQ(boxes.shown.size(), 1u) << rtf << ": " << boxes.lastText();
        EXPECT_EQ(boxes.lastText(), message) << rtf;
        EXPECT_EQ(ObjectStore.Count(testoHtml), 0) << rtf;
        EXPECT_EQ(report.finished, 1) << rtf;
    }

    boxes.shown.clear();
    ImportFile("", PlainRtfImport);
    EXPECT_EQ(boxes.lastText(), "File nullo!");
    ImportFile(FixturePath("missing.rtf"), PlainRtfImport);
    EXPECT_EQ(boxes.lastText(), "Errore nel file I/O");
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(RtfImportTest, TruncatedAndDeeplyNestedFilesEndWithoutFloodingMessages) {
    // Ends inside its text, with groups open.
    std::string truncated = Document("{{{\\b unfinished");
    truncated.pop_back();
    Import(truncated, PlainRtfImport);
    EXPECT_EQ(ObjectStore.Count(testoHtml), 1);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();

    ResetDocument();
    Import(Document(std::string(1100, '{') + "deep" + std::string(1100, '}')), PlainRtfImport);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "Stack pieno!");
    EXPECT_EQ(boxes.shown[1].text, "Probabile errore nel file RTF!");
    EXPECT_NE(PageText(0).find("deep"), std::string::npos);
}

TEST_F(RtfImportTest, FootnoteMarksTakeOnlyTheirOwnCharacter) {
    // The mark stands inside a bold group: the tags around it stay whole.
    Import(Document("{\\b Bold #}{\\footnote # topic}Text\\par"), HelpSourceImport);
    ASSERT_EQ(ObjectStore.Count(testoHtml), 1);
    EXPECT_EQ(ObjectStore.Page(0).Title.str(), "topic");
    EXPECT_EQ(PageText(0), "\n<B>Bold </B>Text<BR>\n<BR>\n<BR>\n");
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();

    // An automatic footnote number is a control word: no letter is taken.
    ResetDocument();
    EXPECT_EQ(PlainPage("Word{\\super\\chftn}{\\footnote {\\super\\chftn} Note.} goes on"),
              std::string("\nWord goes on") + PlainTail);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText(), "footnote non normale");

    // A footnote before any text on the page.
    ResetDocument();
    boxes.shown.clear();
    EXPECT_EQ(PlainPage("{\\footnote # x}After"), std::string("\nAfter") + PlainTail);
}

TEST_F(RtfImportTest, HelpTopicsGetKeywordsFromTheirFootnotes) {
    Import(Document("#{\\footnote # first}K{\\footnote K one; two;;three}One\\page "
                    "#{\\footnote #Second}Two\\page "
                    "No identifier"),
           HelpSourceImport);
    ASSERT_EQ(ObjectStore.Count(testoHtml), 3);
    EXPECT_EQ(ObjectStore.Page(0).Title.str(), "first");
    EXPECT_EQ(ObjectStore.Page(1).Title.str(), "second");
    EXPECT_EQ(ObjectStore.Page(2).Title.str(), "non trovato 3");
    ASSERT_EQ(ObjectStore.Count(keyword), 3);
    EXPECT_EQ(report.keywords, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(ObjectStore.Page(0).Keywords[1], 1);
    EXPECT_EQ(ObjectStore.Page(0).Keywords[3], -1);
    EXPECT_EQ(ObjectStore.Page(1).Keywords[0], -1);
    EXPECT_EQ(PageText(1), "\nTwo<BR>\n<BR>\n");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText().substr(0, 37), "Non \xE8 stato trovato un identificatore");
    EXPECT_EQ(report.pages, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(report.lastPagesDone, 3);
}

TEST_F(RtfImportTest, HotLinksAndTheirTargets) {
    Import(Document("#{\\footnote # a}{\\uldb First}{\\uldb Second}{\\v Target_B} "
                    "{\\ul Term}{\\v term_def} {\\uldb Win}{\\v target_b>main} "
                    "{\\uldb Other}{\\v a@other.hlp} {\\uldb Empty}{\\v  }\\page "
                    "#{\\footnote # target_b}Filled"),
           HelpSourceImport);
    // target_b and term_def are made by the links, a by its topic.
    ASSERT_EQ(ObjectStore.Count(testoHtml), 3);
    EXPECT_EQ(ObjectStore.Page(0).Title.str(), "target_b");
    EXPECT_EQ(ObjectStore.Page(0).Status, 0);
    EXPECT_EQ(ObjectStore.Page(1).Title.str(), "term_def");
    EXPECT_EQ(ObjectStore.Page(1).Status, 1); // a popup window
    EXPECT_EQ(ObjectStore.Page(2).Title.str(), "a");
    EXPECT_TRUE(HoldsUnwrittenText(ObjectStore.Page(1)));
    EXPECT_EQ(PageText(2), "\n" + ElevenLineFeeds + "First" + Link(0) + "Second<%> " + Link(1) +
                               "Term<%> " + Link(0) + "Win<%> " + Link(2) + "Other<%> " +
                               ElevenLineFeeds + "Empty<BR>\n<BR>\n");
    EXPECT_EQ(PageText(0), "\nFilled<BR>\n<BR>\n");
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();
}

TEST_F(RtfImportTest, ATopicLongerThanATitleFindsThePageItsLinkMade) {
    const std::string id(78, 'x');
    Import(Document("#{\\footnote # a}{\\uldb Long}{\\v " + id + "}\\page #{\\footnote # " + id +
                    "}Filled"),
           HelpSourceImport);
    ASSERT_EQ(ObjectStore.Count(testoHtml), 2);
    EXPECT_EQ(ObjectStore.Page(0).Title.str(), id.substr(0, 75));
    EXPECT_EQ(PageText(0), "\nFilled<BR>\n<BR>\n");
}

TEST_F(RtfImportTest, HelpProjectInTwoFilesIsLinkedAndReimportedInPlace) {
    const int32_t cover = UserPage("Copertina", "\nLa mia copertina<BR>");
    ImportFile(FixturePath("help_project_index.rtf"), HelpSourceImport);
    EXPECT_EQ(pageToShow, 1);
    EXPECT_EQ(host.managerPages, std::vector<int32_t>{1});
    ImportFile(FixturePath("help_project_topics.rtf"), HelpSourceImport);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();

    auto pageNamed = [](const std::string& title) {
        for (int32_t i = 0; i < ObjectStore.Count(testoHtml); ++i)
            if (ObjectStore.Page(i).Title.str() == title) return i;
        return -1;
    };
    ASSERT_EQ(ObjectStore.Count(testoHtml), 5);
    const int32_t index = pageNamed("index"), topicB = pageNamed("topic_b"),
                  term = pageNamed("term_def"), intro = pageNamed("intro");
    ASSERT_TRUE(index > 0 && topicB > 0 && term > 0 && intro > 0);
    EXPECT_EQ(PageText(cover), "\nLa mia copertina<BR>");
    // The forward links were made before their topics came, and the topics filled them.
    const std::string indexText = PageText(index);
    EXPECT_NE(indexText.find("<B>Indice</B>"), std::string::npos) << indexText;
    EXPECT_NE(indexText.find(Link(topicB) + "Argomenti<%>"), std::string::npos) << indexText;
    EXPECT_NE(indexText.find(Link(term) + "termine<%>"), std::string::npos) << indexText;
    EXPECT_NE(indexText.find(Link(topicB) + "nella finestra<%>"), std::string::npos) << indexText;
    EXPECT_NE(indexText.find(Link(index) + "in un altro file<%>"), std::string::npos) << indexText;
    EXPECT_NE(PageText(intro).find(Link(index) + "indice<%>"), std::string::npos);
    EXPECT_NE(PageText(topicB).find("Gli argomenti, da " + Link(intro) + "intro<%>"),
              std::string::npos)
        << PageText(topicB);
    EXPECT_NE(PageText(term).find("Un termine spiegato."), std::string::npos);
    EXPECT_EQ(ObjectStore.Page(term).Status, 1);

    // Keywords are shared between the files; \'hh in a keyword is its byte.
    ASSERT_EQ(ObjectStore.Count(keyword), 3);
    EXPECT_EQ(report.keywords, (std::vector<std::string>{"help", "guida", "citt\xE0"}));
    EXPECT_EQ(ObjectStore.Page(topicB).Keywords[0], ObjectStore.Page(intro).Keywords[0]);
    EXPECT_EQ(ObjectStore.Keyword(ObjectStore.Page(topicB).Keywords[1]).Keyword.str(), "citt\xE0");

    // Importing the project again changes no count, and names the pages it replaced.
    report = RecordingReport{};
    ImportFile(FixturePath("help_project_index.rtf"), HelpSourceImport);
    ImportFile(FixturePath("help_project_topics.rtf"), HelpSourceImport);
    EXPECT_EQ(ObjectStore.Count(testoHtml), 5);
    EXPECT_EQ(ObjectStore.Count(keyword), 3);
    EXPECT_TRUE(report.keywords.empty());
    for (const auto& [page, title] : std::vector<std::pair<int32_t, std::string>>{
             {index, "index"}, {intro, "intro"}, {topicB, "topic_b"}, {term, "term_def"}})
        EXPECT_NE(
            std::find(report.pages.begin(), report.pages.end(), ReplacedPageLine(page, title)),
            report.pages.end())
            << title;
    // No page was appended: the report's OK shows the last page made, none here.
    EXPECT_EQ(pageToShow, 0);
}

TEST_F(RtfImportTest, AUsersPageNamedAsATopicIsListedWhenReplaced) {
    const int32_t mine = UserPage("index", "\nIl mio indice<BR>");
    ImportFile(FixturePath("help_project_index.rtf"), HelpSourceImport);
    EXPECT_EQ(PageText(mine).find("Il mio indice"), std::string::npos);
    EXPECT_NE(std::find(report.pages.begin(), report.pages.end(), ReplacedPageLine(mine, "index")),
              report.pages.end());
}

TEST_F(RtfImportTest, PlainPagesAreChainedByTheirLinks) {
    for (int i = 0; i < 3; ++i) UserPage("Mia " + std::to_string(i), "\nMia<BR>");
    ResetObjectRecord(testoHtml, ObjectStore.Page(1), 1); // a free slot in the middle
    Import(Document("One\\page Two\\page Three\\page Four"), PlainRtfImport, "/home/u/Doc.RTF");
    // The first page reuses the free slot; the others are appended.
    ASSERT_EQ(ObjectStore.Count(testoHtml), 6);
    const int32_t pages[] = {1, 3, 4, 5};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ObjectStore.Page(pages[i]).Title.str(),
                  "(doc.rtf): pagina " + std::to_string(i + 1));
    EXPECT_EQ(PageText(1), "\nOne<BR>\n<BR>\n" + Link(3) + "Pagina successiva &gt<%><BR>\n<BR>\n");
    EXPECT_EQ(PageText(3), "\nTwo<BR>\n<BR>\n" + Link(1) + "&lt Pagina precedente<%>  " + Link(4) +
                               "Pagina successiva &gt<%><BR>\n<BR>\n");
    EXPECT_EQ(PageText(5), "\nFour<BR>\n<BR>\n" + Link(4) + "&lt Pagina precedente<%>  ");
    EXPECT_EQ(report.pages.size(), 4u);
    EXPECT_EQ(pageToShow, 3);

    // A one-page import into the free slot appends nothing: OK shows that slot.
    ResetObjectRecord(testoHtml, ObjectStore.Page(4), 4);
    Import(Document("Only"), PlainRtfImport);
    EXPECT_EQ(ObjectStore.Count(testoHtml), 6);
    EXPECT_EQ(pageToShow, 4);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();
}

TEST_F(RtfImportTest, ALongPageIsCutButKeepsItsLinks) {
    std::string words;
    while (words.size() < 40000) words += "parola ";
    Import(Document(words + "\\page second"), PlainRtfImport);
    ASSERT_EQ(ObjectStore.Count(testoHtml), 2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText(), "Pagina troppo lunga: taglio!");
    const std::string first = PageText(0);
    EXPECT_LE(first.size(), PageTextMax);
    EXPECT_NE(first.find(Link(1) + "Pagina successiva &gt<%>"), std::string::npos);
    EXPECT_EQ(report.percents.back(), 100);
}

TEST_F(RtfImportTest, WordProcessorFixtureKeepsParagraphsAndFormats) {
    ImportFile(FixturePath("word_processor_paragraphs.rtf"), PlainRtfImport);
    ASSERT_EQ(ObjectStore.Count(testoHtml), 2);
    EXPECT_EQ(PageText(0), "\nPrimo paragrafo con <B>grassetto</B> e <I>corsivo</I>.<BR>\n"
                           "Secondo paragrafo<BR>\n<BR>\n" +
                               Link(1) + "Pagina successiva &gt<%><BR>\n<BR>\n");
    EXPECT_NE(PageText(1).find("Seconda pagina, <FONT SIZE=2><PRE>\ncodice</PRE>\n"
                               "<FONT SIZE=3> e testo."),
              std::string::npos)
        << PageText(1);
    EXPECT_EQ(ObjectStore.Page(1).Title.str(), "(word_processor_paragraphs.rtf): pagina 2");
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();
}

} // namespace
} // namespace tavo
