// The plain-text exporter, byte for byte.
#include "ConvertFixture.h"

namespace tavo {
namespace {

using namespace tavo::test;

// Exports small pages in two kinds of text and compares whole strings, so a lost or doubled line
// break fails. Plain text indents lists with tabs and turns a line feed into a line end; paragraph
// text drops both.
class TextExportTest : public ConvertTest {};

// Stands under each page's title line.
const std::string Rule60 = std::string(60, '=') + "\r\n";

TEST_F(TextExportTest, NestedListsAnEntityAndARule) {
    // The tag beginning with 05 comes out as "[image]", the 01 one leaves just its text, and the
    // trailing tabs and control byte vanish.
    UserPage("Note", "\nTitolo<BR>\n<UL><LI>uno<UL><LI>due &egrave; qui</UL><LI>tre</UL>"
                     "<HR>Fine &amp; basta<BR><$05000000><$01000000>link<%>\t\t\x01");
    EXPECT_EQ(ExportText(TextExportKind::PlainText),
              "Note, pagina 0\r\n" + Rule60 +
                  "\r\nTitolo\r\n\r\n\t\r\n\to uno\r\n\t\t\r\n\t\to due \xE8 qui\r\n\t\r\n\to tre"
                  "\r\n-------------------------\r\nFine & basta\r\n[image]link\r\n\r\n");
    EXPECT_EQ(ExportText(TextExportKind::ParagraphText),
              "Note, pagina 0\r\n" + Rule60 +
                  "Titolo\r\n\r\n\r\no uno\r\n\r\no due \xE8 qui\r\n\r\no tre"
                  "\r\n-------------------------\r\nFine & basta\r\n[image]link\r\n\r\n");
}

TEST_F(TextExportTest, LineFeedsTablesAndPages) {
    UserPage("Uno", "riga\nriga<TF>cella<TE>dopo");
    UserPage("Due", "<CENTER          >centro<DIV ALIGN=LEFT  ><PRE>x</PRE>");
    EXPECT_EQ(ExportText(TextExportKind::PlainText),
              "Uno, pagina 0\r\n" + Rule60 + "riga\r\nriga\r\ncella\r\ndopo\r\n\r\n" +
                  "Due, pagina 1\r\n" + Rule60 + "\r\ncentro\r\n\r\nx\r\n\r\n\r\n");
    const std::string paragraphs = ExportText(TextExportKind::ParagraphText);
    // The line feed in "riga\nriga" is gone here, giving "rigariga".
    EXPECT_EQ(paragraphs.substr(0, paragraphs.find("Due")),
              "Uno, pagina 0\r\n" + Rule60 + "rigariga\r\ncella\r\ndopo\r\n\r\n");
}

} // namespace
} // namespace tavo
