// The plain-text exporter.
#include "convert/TextExport.h"

#include "document/EntityTable.h"
#include "document/ObjectRef.h"
#include "document/ObjectStore.h"

#include <algorithm>
#include <string>

namespace tavo {

namespace {

// Turns one page of stored markup into plain text in a single pass. Page writes the heading, then
// sends the text between tags to WriteTextRun and each tag to HandleTag, which looks up its effect
// in a table of name prefixes. The two share listLevel_, the number of tabs a new line gets, and
// justBroke_, which keeps a line feed after a break tag from ending the line twice. The store
// version first cuts the record's text to its stored length.
constexpr std::string_view TitleRule =
    "============================================================\r\n";
constexpr std::string_view HorizontalRule = "-------------------------\r\n";

// What a tag of the stored text turns into, found by the first letters of its name.
enum class TextTag { None, LineBreak, ListEnd, ListStart, Item, Rule, CellEnd };

struct TextTagRule {
    std::string_view prefix;
    TextTag action;
};

// Prefixes match in capitals only, and "<PR" takes any tag that begins so. No prefix begins
// another, so their order does not matter. A tag without an entry writes nothing.
constexpr TextTagRule TextTagRules[] = {
    {"</CE", TextTag::LineBreak}, {"</PR", TextTag::LineBreak}, {"</UL", TextTag::ListEnd},
    {"<BR", TextTag::LineBreak},  {"<CE", TextTag::LineBreak},  {"<DI", TextTag::LineBreak},
    {"<PR", TextTag::LineBreak},  {"<HR", TextTag::Rule},       {"<LI", TextTag::Item},
    {"<TE", TextTag::CellEnd},    {"<TF", TextTag::CellEnd},    {"<UL", TextTag::ListStart},
};

// One writer serves one page, so the list level and the break flag start afresh each time.
class TextPageWriter {
public:
    TextPageWriter(ExportBuffer& out, TextExportKind kind) : out_(out), kind_(kind) {}

    void Page(std::string_view title, int32_t page, std::string_view text) {
        out_.Append(title);
        out_.Append(", pagina ");
        out_.Append(std::to_string(page));
        out_.Append("\r\n");
        out_.Append(TitleRule);
        size_t pos = 0;
        for (;;) {
            const size_t open = text.find('<', pos);
            if (open == std::string_view::npos) break;
            WriteTextRun(text.substr(pos, open - pos));
            // Cleared before the tag, so that the flag is set afterwards only if this very tag
            // broke the line.
            justBroke_ = false;
            HandleTag(text.substr(open));
            const size_t close = text.find('>', open);
            // A tag without '>' takes the rest of the page with it, and the last run is empty.
            pos = close == std::string_view::npos ? text.size() : close + 1;
        }
        WriteTextRun(text.substr(pos));
        out_.Append("\r\n\r\n");
        out_.Flush();
    }

private:
    void WriteTextLineBreak() {
        out_.Append("\r\n");
        if (kind_ == TextExportKind::PlainText) Indent();
        justBroke_ = true;
    }
    void Indent() {
        for (int i = 0; i < listLevel_; ++i) out_.Append('\t');
    }

    void HandleTag(std::string_view tag) {
        // The view reaches to the end of the page, so the length test also keeps the decoder away
        // from an object tag that is cut off there.
        if (tag.size() >= ObjectTagLength && tag[1] == '$') {
            int32_t index = 0;
            uint8_t kind = 0;
            DecodeObjectRef(tag.data() + 1, index, kind);
            if (kind == immagine || kind == mappaClic) out_.Append("[image]");
            else if (kind == tabellaHtml) WriteTextLineBreak();
            return;
        }
        for (const TextTagRule& rule : TextTagRules) {
            if (tag.substr(0, rule.prefix.size()) != rule.prefix) continue;
            switch (rule.action) {
            case TextTag::LineBreak: WriteTextLineBreak(); break;
            case TextTag::ListEnd:
                // A list end without a start leaves the level at 0.
                listLevel_ = std::max(0, listLevel_ - 1);
                WriteTextLineBreak();
                break;
            case TextTag::ListStart:
                // The level changes before the break, so the new line already has the new indent:
                // in PlainText "<LI>A" after "<UL>" gives a line with one tab and "o A".
                ++listLevel_;
                WriteTextLineBreak();
                break;
            case TextTag::Item:
                WriteTextLineBreak();
                out_.Append("o ");
                break;
            case TextTag::Rule: out_.Append(HorizontalRule); break;
            // Unlike WriteTextLineBreak this adds no tabs and leaves justBroke_ false, so in
            // PlainText a line feed after the tag ends another line.
            case TextTag::CellEnd: out_.Append("\r\n"); break;
            case TextTag::None: break;
            }
            return;
        }
    }

    void WriteTextRun(std::string_view run) {
        for (size_t i = 0; i < run.size(); ++i) {
            // As unsigned values, bytes from 128 up pass the test for 32 and above.
            const unsigned char c = static_cast<unsigned char>(run[i]);
            if (c == '\n') {
                if (kind_ == TextExportKind::PlainText && !justBroke_) {
                    out_.Append("\r\n");
                    Indent();
                }
                justBroke_ = false;
            } else if (c == '&') {
                // The run is part of a text that ends in NUL, so the entity reader
                // stops there at the latest.
                int length = 1;
                out_.Append(static_cast<char>(DecodeEntity(run.data() + i, length)));
                // The loop's own ++i takes the last step: a length of 4 adds 3 here. A length
                // below 1 counts as 1, so the scan cannot go back.
                i += static_cast<size_t>(std::max(length, 1)) - 1;
            } else if (c == '\r' || c >= 32) {
                out_.Append(static_cast<char>(c));
            }
        }
    }

    ExportBuffer& out_;
    TextExportKind kind_;
    int listLevel_ = 0;
    bool justBroke_ = false;
};

} // namespace

void WriteTextPage(ExportBuffer& out, std::string_view title, int32_t page, std::string_view text,
                   TextExportKind kind) {
    TextPageWriter(out, kind).Page(title, page, text);
}

void WriteTextPage(ExportBuffer& out, int32_t page, TextExportKind kind) {
    const TPageRecord& record = ObjectStore.Page(page);
    std::string_view text(record.Text);
    // Only the low 16 bits of TextLength count, so 70000 is taken as 4464; the smaller value keeps
    // the cut inside the text.
    text = text.substr(0, std::min<size_t>(text.size(), uint32_t(record.TextLength) & 0xFFFF));
    // A stored text always ends in NUL; one that does not is read up to its last byte.
    if (text.empty() || text.back() != '\0') text = std::string_view(record.Text.c_str());
    WriteTextPage(out, record.Title.shown(), page, text, kind);
}

} // namespace tavo
