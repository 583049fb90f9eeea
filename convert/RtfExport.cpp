// The RTF exporter.
#include "convert/RtfExport.h"

#include "document/DocumentHeader.h"
#include "document/EntityTable.h"
#include "document/NormalizeMarkup.h"
#include "document/ObjectRef.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"

#include <algorithm>

namespace tavo {

namespace {

// Turns normalised page markup into RTF control words and text, appended to an ExportBuffer.
// WriteRtfHeader runs first: it defines fonts f0 and f1, which the pages select, and returns the
// context with paper measures and the help flag. WriteRtfPage then gives each page a writer of its
// own, so link, list and table state does not cross pages. There, text between tags goes through
// WriteRtfText and each tag through HandleTag; while a link is open, control words are also
// gathered to be repeated after it in a help topic.
constexpr size_t PendingPrefixMax = 255;

std::string HexByte(unsigned char c) {
    static constexpr char digits[] = "0123456789abcdef";
    return std::string{'\\', '\'', digits[c >> 4], digits[c & 15]};
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// A tag of the normalised text and what it writes.
enum class RtfTag {
    BoldOff,
    CentreOff,
    ItalicOff,
    PreOff,
    TeletypeOff,
    ListOff,
    LineBreak,
    BoldOn,
    CentreOn,
    Align,
    FontSize,
    ItalicOn,
    Item,
    PreOn,
    TeletypeOn,
    CellEnd,
    TableEnd,
    ListOn,
};

struct RtfTagRule {
    // Matched case-sensitively against the start of a tag, so a prefix without its closing bracket
    // also takes attributes. HandleTag reads characters 1 and 2 of each prefix, which must
    // therefore have at least three.
    std::string_view prefix;
    RtfTag action;
};

// Longer prefixes before the shorter ones they start with.
constexpr RtfTagRule RtfTagRules[] = {
    {"</B>", RtfTag::BoldOff},
    {"</CENTER", RtfTag::CentreOff},
    {"</I>", RtfTag::ItalicOff},
    {"</PRE>", RtfTag::PreOff},
    {"</TT>", RtfTag::TeletypeOff},
    {"</UL>", RtfTag::ListOff},
    {"<BR>", RtfTag::LineBreak},
    {"<B>", RtfTag::BoldOn},
    {"<CENTER", RtfTag::CentreOn},
    {"<DIV ALIGN=", RtfTag::Align},
    {"<FONT SIZE=", RtfTag::FontSize},
    {"<I>", RtfTag::ItalicOn},
    {"<LI>", RtfTag::Item},
    {"<PRE>", RtfTag::PreOn},
    {"<TT>", RtfTag::TeletypeOn},
    {"<TF>", RtfTag::CellEnd},
    {"<TE>", RtfTag::TableEnd},
    {"<UL>", RtfTag::ListOn},
};

class RtfPageWriter {
public:
    RtfPageWriter(ExportBuffer& out, const RtfExportContext& context)
        : out_(out), context_(context) {}

    void Page(int32_t page) {
        const TPageRecord& record = ObjectStore.Page(page);
        if (context_.HelpSource) Footnotes(page, record);
        std::string source = record.Markup();
        const std::string text = NormalizeMarkup(source, true, false);
        WriteRtfDefaultFont();
        size_t pos = 0;
        for (;;) {
            const size_t open = text.find('<', pos);
            if (open == std::string::npos) break;
            WriteRtfText(std::string_view(text).substr(pos, open - pos));
            const size_t close = text.find('>', open);
            const size_t end = close == std::string::npos ? text.size() : close + 1;
            HandleTag(std::string_view(text).substr(open, end - open));
            pos = end;
        }
        WriteRtfText(std::string_view(text).substr(pos));
        // A link still open at the page's end has to be closed here: in a help source its brace
        // would otherwise stay open and take in the following pages.
        if (pendingLink_ != -1) out_.Append(context_.HelpSource ? "}" : "\\ulnone ");
        out_.Append("\\par \\page\\pard\\plain \r\n");
        out_.Flush();
    }

private:
    // The three custom footnote marks are those a Windows help compiler reads: # names the topic
    // for jumps, $ gives its title and K its search keywords, separated by semicolons. LinkEnd
    // writes the same HelpContextId as the # mark, which is how a jump finds its topic.
    void Footnotes(int32_t page, const TPageRecord& record) {
        out_.Append("\r\n{\\super #{\\footnote\\f1\\fs20 {\\super #}{{{");
        out_.Append(HelpContextId(page));
        out_.Append("}}}}}");
        std::string title = EscapeRtfBraces(record.Title.shown());
        if (title.empty()) title = "Senza titolo";
        out_.Append("\r\n{\\super ${\\footnote\\f1\\fs20 {\\super $}{{{");
        out_.Append(title);
        out_.Append("}}}}}");
        std::string keywords;
        bool any = false;
        for (int32_t k : record.Keywords) {
            if (k == -1) continue;
            if (any) keywords += ';';
            any = true;
            if (ObjectStore.Has(keyword, k))
                keywords += EscapeRtfBraces(ObjectStore.Keyword(k).Keyword.shown());
        }
        if (!any) return;
        out_.Append("\r\n{\\super K{\\footnote\\f1\\fs20 {\\super K}{{{");
        out_.Append(keywords);
        out_.Append("}}}}}");
    }

    // Formatting written inside a link's text is remembered, so that in a help
    // topic it is written again after the hidden context string that ends the
    // hot spot. It is kept whole or not at all: half a control word would run into
    // the text after it.
    void AddToPrefix(std::string_view s) {
        if (prefix_.size() + s.size() <= PendingPrefixMax) prefix_.append(s);
    }
    // For control words only: WriteRtfText appends straight to the buffer, so a link's text is not
    // repeated with its formatting.
    void WriteRtf(std::string_view s) {
        out_.Append(s);
        if (pendingLink_ != -1) AddToPrefix(s);
    }
    // Inside a link the break is held back, not written, so that it cannot split the hot spot;
    // LinkEnd puts it after the link in a help topic.
    void WriteRtfParagraph() {
        if (pendingLink_ == -1) WriteRtf("\\par ");
        else AddToPrefix("\\par ");
    }
    void WriteRtfDefaultFont() {
        // \fs counts half points, hence the doubling: a table entry of 12 gives \fs24.
        if (defaultFont_.empty())
            defaultFont_ = "\\fs" + std::to_string(2 * ProgramSettings.FontSizeTable[2]) + " ";
        WriteRtf(defaultFont_);
        WriteRtf("\\f0 ");
    }

    // Characters that stand for themselves in RTF.
    static bool PlainRtfChar(unsigned char c) {
        return c >= 32 && c < 127 && c != '\\' && c != '{' && c != '|' && c != '}' && c != '~' &&
               c != '&';
    }

    void WriteRtfText(std::string_view run) {
        for (size_t i = 0; i < run.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(run[i]);
            if (PlainRtfChar(c)) {
                size_t end = i + 1;
                while (end < run.size() && PlainRtfChar(static_cast<unsigned char>(run[end])))
                    ++end;
                out_.Append(run.substr(i, end - i));
                i = end - 1;
            } else if (c == '&') {
                int length = 1;
                const unsigned char d = DecodeEntity(run.data() + i, length);
                // The loop adds the last step itself: a 6-byte entity moves i by 5 here, and a
                // length of 0 still counts as 1.
                i += static_cast<size_t>(std::max(length, 1)) - 1;
                // Braces, '|' and '~' all lie above 'z', so this one bound escapes them with the
                // accented characters.
                if (d < 32 || d > 'z' || d == '\\') out_.Append(HexByte(d));
                else out_.Append(static_cast<char>(d));
            } else if (c < 32) {
                if (c == '\n' || c == '\r') out_.Append(static_cast<char>(c));
            } else {
                out_.Append(HexByte(c));
            }
        }
    }

    // Objects and link ends go first; a tag matching no rule writes nothing. The size test before
    // the loop protects the reads of tag[1] and tag[2].
    void HandleTag(std::string_view tag) {
        if (tag.size() >= ObjectTagLength && tag[1] == '$') return ObjectTag(tag);
        if (tag.substr(0, 3) == "<%>") return LinkEnd();
        if (tag.size() < 3) return;
        for (const RtfTagRule& rule : RtfTagRules)
            if (rule.prefix[1] == tag[1] && rule.prefix[2] == tag[2] &&
                tag.substr(0, rule.prefix.size()) == rule.prefix)
                return Format(rule.action, tag);
    }

    void ObjectTag(std::string_view tag) {
        int32_t index = 0;
        uint8_t kind = 0;
        DecodeObjectRef(tag.data() + 1, index, kind);
        switch (kind) {
        case testoHtml:
            if (!context_.HelpSource) {
                // No jump is written in this mode, so 0 just marks the link as open, whatever page
                // it names.
                pendingLink_ = 0;
                WriteRtf("\\ul ");
                return;
            }
            if (pendingLink_ != -1) {
                out_.Append("}");
                pendingLink_ = -1;
            }
            if (index < ObjectStore.Count(testoHtml)) {
                const uint8_t type = ObjectStore.Page(index).Status;
                // In help sources a double underline marks a jump and a single one a pop-up; page
                // status 0 or 2 gives the jump.
                out_.Append(type == 0 || type == 2 ? "{\\uldb " : "{\\ul ");
                pendingLink_ = index;
                prefix_.clear();
            }
            return;
        case immagine:
        case mappaClic: out_.Append("{\\fs20 [image]}"); return;
        case tabellaHtml: TableStart(index); return;
        default: return; // a URL, file or program link: its text stays plain text
        }
    }

    void LinkEnd() {
        if (pendingLink_ == -1) return;
        const int32_t target = pendingLink_;
        // Cleared before anything is written, or the closing control words would be added to
        // prefix_.
        pendingLink_ = -1;
        if (!context_.HelpSource) {
            WriteRtf("\\ulnone ");
            return;
        }
        // Hidden text right after the hot spot names its target. Closing the group dropped
        // formatting set inside it, so prefix_ sets it again: bold turned on within a link is
        // followed by \b after the hidden name.
        out_.Append("}{{{\\v ");
        out_.Append(HelpContextId(target));
        out_.Append("}}}");
        out_.Append(prefix_);
    }

    void Format(RtfTag action, std::string_view tag) {
        switch (action) {
        case RtfTag::BoldOff: WriteRtf("\\b0 "); break;
        case RtfTag::CentreOff:
            WriteRtfParagraph();
            WriteRtf("\\ql \r\n");
            break;
        case RtfTag::ItalicOff: WriteRtf("\\i0 "); break;
        case RtfTag::PreOff:
            WriteRtfParagraph();
            WriteRtf("\\f0 \r\n");
            break;
        case RtfTag::TeletypeOff: WriteRtf("\\f0 "); break;
        case RtfTag::ListOff:
            // A surplus list end stays at level 0. The indent is level times tab: level 2 at 900
            // twips gives \li1800.
            listLevel_ = std::max(0, listLevel_ - 1);
            WriteRtfParagraph();
            WriteRtf("\\li" + std::to_string(listLevel_ * context_.DefaultTab) + " ");
            break;
        case RtfTag::LineBreak:
            WriteRtfParagraph();
            WriteRtf("\r\n");
            break;
        case RtfTag::BoldOn: WriteRtf("\\b "); break;
        case RtfTag::CentreOn:
            WriteRtfParagraph();
            WriteRtf("\\qc \r\n");
            break;
        case RtfTag::Align:
            WriteRtfParagraph();
            // The prefix is 11 characters long, so tag[11] is the first letter of the value;
            // another letter gives just the paragraph break.
            if (tag.size() > 11) {
                if (tag[11] == 'C') WriteRtf("\\qc \r\n");
                else if (tag[11] == 'L') WriteRtf("\\ql \r\n");
                else if (tag[11] == 'R') WriteRtf("\\qr \r\n");
            }
            break;
        case RtfTag::FontSize:
            // Sizes 1-7 index the screen table; a stray digit is left alone.
            if (tag.size() > 11 && tag[11] >= '1' && tag[11] <= '7')
                WriteRtf("\\fs" + std::to_string(2 * ProgramSettings.FontSizeTable[tag[11] - '1']) +
                         " ");
            break;
        case RtfTag::ItalicOn: WriteRtf("\\i "); break;
        case RtfTag::Item:
            WriteRtfParagraph();
            WriteRtf("\\'b7 ");
            break;
        case RtfTag::PreOn:
            WriteRtfParagraph();
            WriteRtf("\\f1 ");
            break;
        case RtfTag::TeletypeOn: WriteRtf("\\f1 "); break;
        case RtfTag::CellEnd: CellEnd(); break;
        case RtfTag::TableEnd: TableEnd(); break;
        case RtfTag::ListOn:
            ++listLevel_;
            WriteRtfParagraph();
            WriteRtf("\\li" + std::to_string(listLevel_ * context_.DefaultTab) + " ");
            break;
        }
    }

    // Just the outermost table becomes an RTF table; in a nested one, start, cell ends and table
    // end each turn into a paragraph break.
    void TableStart(int32_t index) {
        ++tableNesting_;
        if (tableNesting_ != 1) {
            WriteRtf("\\par \r\n");
            return;
        }
        const TTableRecord* table = nullptr;
        if (ObjectStore.Has(tabellaHtml, index)) table = &ObjectStore.Table(index);
        columns_ = table ? std::max<int>(1, table->Columns) : 1;
        WriteRtf("\r\n\\par\\trowd\\trgaph70 ");
        const int32_t usable = context_.PaperWidthTwips - 2 * context_.SideMarginTwips;
        int32_t x = 0;
        for (int c = 1; c <= columns_; ++c) {
            const int32_t percent = table && c <= TTableRecord::MaxColumns
                                        ? table->ColumnWidths[size_t(c - 1)]
                                        : 100 / columns_;
            // \cellx wants the cell's right edge, not its width, so the widths add up: with 10000
            // usable twips, two columns of 50 percent give 5000 and 10000. Borders must be written
            // before the \cellx of their cell.
            x += usable * percent / 100;
            if (table && table->Border > 0) {
                const std::string b = std::to_string(table->Border * 8);
                for (const char* side : {"b", "t", "l", "r"})
                    WriteRtf(std::string("\\clbrdr") + side + "\\brdrs\\brdrw" + b + "\\brdrcf1");
            }
            WriteRtf("\\cellx" + std::to_string(x));
        }
        WriteRtf(" ");
        cellsLeft_ = columns_;
        WriteRtf("\\pard\\plain\\widctlpar\\intbl ");
        WriteRtfDefaultFont();
    }

    // In a table of 3 columns the counter falls to 2, then 1, writing \cell; at 0 the row is ended
    // and the counter refilled. The next row repeats no \trowd, since RTF carries the row
    // definition on.
    void CellEnd() {
        if (tableNesting_ != 1) {
            WriteRtf("\\par \r\n");
            return;
        }
        if (--cellsLeft_ > 0) {
            WriteRtf("\\cell \r\n");
        } else {
            cellsLeft_ = columns_;
            WriteRtf("\\cell \\pard \\widctlpar\\intbl \\row \r\n");
        }
        WriteRtfDefaultFont();
    }

    // Ends the last cell and its row itself, so no cell-end tag is expected there; the final \pard
    // takes the text after it out of the table.
    void TableEnd() {
        tableNesting_ = std::max(0, tableNesting_ - 1);
        if (tableNesting_ != 0) {
            WriteRtf("\\par \r\n");
            return;
        }
        WriteRtf("\\cell \\pard \\widctlpar\\intbl \\row\\pard\r\n");
        WriteRtfDefaultFont();
    }

    ExportBuffer& out_;
    const RtfExportContext& context_;
    // -1 outside a link; in a help source the target page, otherwise 0 as a mark that one is open.
    int32_t pendingLink_ = -1;
    std::string prefix_;
    int listLevel_ = 0;
    int tableNesting_ = 0;
    int cellsLeft_ = 0;
    int columns_ = 1;
    std::string defaultFont_;
};

int32_t OrDefault(int32_t value, int32_t fallback) { return value > 0 ? value : fallback; }

} // namespace

std::string MakeHelpContextName(std::string_view text) {
    std::string name(text);
    for (char& c : name) {
        // The two letter ranges cover 'A' to 'z' except the backslash, so square brackets and
        // underscores stay. Each replaced byte gives one '_': "Casa nuova!" becomes "Casa_nuova_".
        const bool kept =
            c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= '[') || (c >= ']' && c <= 'z');
        if (!kept) c = '_';
    }
    return name;
}

// The page number keeps pages with equal titles apart: page 7 titled "Casa nuova" gives
// CASA_NUOVA_ID7. Footnotes and links both call this, so a change here alters both ends of a jump
// together.
std::string HelpContextId(int32_t page) {
    std::string title = ObjectStore.Page(page).Title.shown();
    std::transform(title.begin(), title.end(), title.begin(), UpperAscii);
    return MakeHelpContextName(title) + "_ID" + std::to_string(page);
}

// Replaces instead of escaping, so the length stays the same and the braces written around the
// text stay balanced.
std::string EscapeRtfBraces(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == '\\' || c == '{' || c == '}') c = '_';
    return s;
}

std::string EscapeRtfText(std::string_view text) {
    std::string s;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 32) continue;
        if (c == '\\' || c == '{' || c == '|' || c == '}' || c == '~' || c >= 127) s += HexByte(c);
        else s += ch;
    }
    return s;
}

// The outer group opened here stays open for the pages and has to be closed after the last one.
RtfExportContext WriteRtfHeader(ExportBuffer& out, const RtfPaperSettings& paper, bool helpSource) {
    RtfExportContext context;
    context.HelpSource = helpSource;
    out.Append("{\\rtf1\\ansi ");
    out.Append("\r\n{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 ");
    out.Append(EscapeRtfText(DocHeader.ProportionalFace.shown()));
    out.Append(";}{\\f1\\fmodern\\fcharset0\\fprq2 ");
    out.Append(EscapeRtfText(DocHeader.FixedFace.shown()));
    out.Append(";}}");
    out.Append("\r\n{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}");
    out.Append("\r\n{\\info{\\title ");
    out.Append(EscapeRtfText(DocHeader.Title.shown()));
    out.Append("}\r\n{\\author TAVO:RTF export filter 1.07}\r\n{\\*\\company Brenvale}}");
    const int32_t width = OrDefault(paper.PaperWidth, 600);
    // Twenty twips make a point: 600, also used for a zero or negative width, gives 12000 twips
    // and a tab of 900.
    context.PaperWidthTwips = width * 20;
    context.DefaultTab = width * 3 / 2;
    out.Append("\r\n\\paperw" + std::to_string(context.PaperWidthTwips));
    out.Append("\\deftab" + std::to_string(context.DefaultTab));
    out.Append("\\paperh" + std::to_string(OrDefault(paper.PaperHeight, 850) * 20));
    context.SideMarginTwips = OrDefault(paper.SideMargin, 50) * 20;
    const std::string side = std::to_string(context.SideMarginTwips);
    out.Append("\\margl" + side + "\\margr" + side);
    context.TopMarginTwips = OrDefault(paper.TopMargin, 50) * 20;
    const std::string top = std::to_string(context.TopMarginTwips);
    out.Append("\\margt" + top + "\\margb" + top + " ");
    out.Flush();
    return context;
}

void WriteRtfPage(ExportBuffer& out, int32_t page, const RtfExportContext& context) {
    RtfPageWriter(out, context).Page(page);
}

} // namespace tavo
