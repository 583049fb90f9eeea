// The RTF exporter: header, help footnotes and hot spots, links, tables, lists, text.
#include "ConvertFixture.h"

#include "document/DocumentHeader.h"

namespace tavo {
namespace {

using namespace tavo::test;

// Exports small hypertexts to RTF in memory and compares the resulting string with expected RTF.
// The header test builds no pages, so it can compare the whole output; the other two build the
// same sample hypertext and look for fragments of it. The first argument of ExportRtf chooses the
// mode: true gives help topics with footnotes and hidden context strings, false gives plain RTF
// with underlined links and table rows. Each test also checks that the braces balance.
class RtfExportTest : public ConvertTest {};

// Each part is searched for from the start of the text, so the order of the list is not checked.
void ExpectHolds(const std::string& rtf, const std::vector<std::string>& parts) {
    for (const std::string& part : parts)
        EXPECT_NE(rtf.find(part), std::string::npos) << part << "\nin:\n" << rtf;
}

TEST_F(RtfExportTest, HeaderEscapesTheTitleAndSetsThePaper) {
    // Unescaped, the braces and backslash would be read as RTF groups and control words; they must
    // come out as \'7b, \'7d and \'5c, and the byte E8 as \'e8.
    DocHeader.Title.assign("Guida {nuova} \\ caff\xE8");
    DocHeader.ProportionalFace.assign("Times New Roman");
    DocHeader.FixedFace.assign("Courier New");
    // Sizes are in points and written in twips, 20 to the point: 500 gives \paperw10000, 700 gives
    // 14000, and margins of 40 and 30 give 800 and 600.
    const std::string rtf = ExportRtf(false, RtfPaperSettings{500, 700, 40, 30});
    EXPECT_EQ(rtf, "{\\rtf1\\ansi \r\n{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New "
                   "Roman;}{\\f1\\fmodern\\fcharset0\\fprq2 Courier New;}}"
                   "\r\n{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}"
                   "\r\n{\\info{\\title Guida \\'7bnuova\\'7d \\'5c caff\\'e8}"
                   "\r\n{\\author TAVO:RTF export filter 1.07}\r\n{\\*\\company Brenvale}}"
                   "\r\n\\paperw10000\\deftab750\\paperh14000\\margl800\\margr800"
                   "\\margt600\\margb600 }");
    EXPECT_TRUE(BracesBalance(rtf));
    // Unreadable values take the defaults.
    ExpectHolds(ExportRtf(false, RtfPaperSettings{0, -1, 0, 0}),
                {"\\paperw12000\\deftab900\\paperh17000\\margl1000\\margr1000\\margt1000"});
}

TEST_F(RtfExportTest, HelpTopicsCarryFootnotesAndHotSpots) {
    BuildExportHypertext();
    const std::string rtf = ExportRtf(true);
    EXPECT_TRUE(BracesBalance(rtf));
    ExpectHolds(
        rtf,
        {
            "\r\n{\\super #{\\footnote\\f1\\fs20 {\\super #}{{{INDEX___MORE_ID0}}}}}",
            "\r\n{\\super ${\\footnote\\f1\\fs20 {\\super $}{{{Index & More}}}}}",
            "\r\n{\\super K{\\footnote\\f1\\fs20 {\\super K}{{{uno;due}}}}}",
            "{{{TABELLA_ID1}}}",
            "{{{TERMINE_ID2}}}",
            // A jump to a text page; the formatting inside the hot spot and its held-back
            // paragraph end are written again after the hidden context string.
            "{\\uldb Vai \\b alla\\b0  tabella\r\nqui}{{{\\v TABELLA_ID1}}}\\b \\b0 \\par \r\n",
            "{\\ul termine}{{{\\v TERMINE_ID2}}}",
            "oppure il sito.",
            "caff\\'e8 & \\'7bgraffe\\'7d \\'5c barra",
            "\\par \\li900 \\par \\'b7 primo\\par \\li1800 \\par \\'b7 annidato\\par \\li900 \\par "
            "\\'b7 secondo\\par \\li0 Figura",
            "{\\fs20 [image]}",
            "\\par \\page\\pard\\plain \r\n",
        });
    // Only pages with keywords get a K footnote.
    EXPECT_EQ(rtf.find("{\\super K", rtf.find("TABELLA_ID1}}}")), std::string::npos);
}

TEST_F(RtfExportTest, PlainRtfUnderlinesLinksAndLaysOutTables) {
    BuildExportHypertext();
    const std::string rtf = ExportRtf(false);
    EXPECT_TRUE(BracesBalance(rtf));
    EXPECT_EQ(rtf.find("\\footnote"), std::string::npos);
    // The blank belongs to the search: without it, longer control words that begin with \v would
    // match too.
    EXPECT_EQ(rtf.find("\\v "), std::string::npos);
    // \cellx gives each cell's right edge, not its width, so the columns add up: 500 usable points
    // are 10000 twips, and 30, 30 and 40 % end at 3000, 6000 and 10000. The \pard after the last
    // \row takes the text that follows out of the table.
    ExpectHolds(rtf,
                {
                    "\\ul Vai \\b alla\\b0  tabella\r\nqui\\ulnone ",
                    "\\ul termine\\ulnone ",
                    // 30/30/40 % of 600 points less two 50-point margins, in twips.
                    "\\par\\trowd\\trgaph70 "
                    "\\clbrdrb\\brdrs\\brdrw8\\brdrcf1\\clbrdrt\\brdrs\\brdrw8\\brdrcf1"
                    "\\clbrdrl\\brdrs\\brdrw8\\brdrcf1\\clbrdrr\\brdrs\\brdrw8\\brdrcf1\\cellx3000",
                    "\\cellx6000",
                    "\\cellx10000 \\pard\\plain\\widctlpar\\intbl \\fs20 \\f0 a1",
                    "a1\\cell \r\n\\fs20 \\f0 b1",
                    "c1\\cell \\pard \\widctlpar\\intbl \\row \r\n\\fs20 \\f0 a2",
                    "c2\\cell \\pard \\widctlpar\\intbl \\row\\pard\r\n\\fs20 \\f0 Dopo",
                });
}

} // namespace
} // namespace tavo
