// The HTML importer: the scan of the text, text runs, attributes, font sizes, the tag
// table, links, pictures, and the page's own attributes.
#include "convert/HtmlImport.h"

#include "document/CommonServices.h"
#include "document/EntityTable.h"
#include "document/ImageCache.h"
#include "document/ObjectStore.h"
#include "document/PageMarkup.h"
#include "document/ProgramSettings.h"
#include "net/HttpAnswer.h"
#include "platform/core/GifTransparency.h"
#include "platform/core/Paths.h"
#include "platform/core/TextCase.h"

#include <array>
#include <cstring>
#include <limits>

namespace tavo {

namespace {

// Turns one HTML text into page markup in a single pass, without a tree. ParseHtml copies the text
// before a '<' through CopyHtmlText, then HandleTag looks the tag up in KnownTagTable and writes a
// fixed text or calls a handler. The handlers share tagPos_, the position of the current '<'; one
// that consumes text behind its tag moves tagPos_ forward, and the scan resumes after the next '>'
// from there. The attribute lists hold one tag at a time, so a handler calls ParseAttributes
// before it asks for values. Links and pictures become store records, and those newly made are
// noted in LoadedObjectList.
constexpr size_t MaxAttributeText = 255;
constexpr size_t MaxUrl = 255;
constexpr size_t MaxTagName = 10;
// Both are values of a link record's Status: ImportLink passes over slots marked 5 when it looks
// for an address, and marks the links it makes with 4.
constexpr uint8_t FreeLinkMark = 5;
constexpr uint8_t ImportedLinkMark = 4;

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
// Bytes outside a to z stay as they are, accented letters included. Attribute names go through
// UpperCp1252 instead.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// What must follow a tag's name for the rule to apply.
enum class Follow : uint8_t { Any, Blank, Gt, BlankOrGt };

} // namespace

// One known tag: its name as written after '<', what must follow it, and either a
// handler or a fixed text written in its place (with the PRE flag it sets, if any).
struct TagRule {
    const char* name;
    Follow follow;
    // When set, it is called instead of writing `text`. It takes no argument: it finds its tag
    // through tagPos_ and may move that forward.
    void (HtmlImporter::*handler)();
    const char* text;
    // 1 and 0 switch pre_, which decides whether CopyHtmlText writes a line end as "<BR>" or as a
    // blank.
    int8_t pre; // -1 leaves the flag as it is
};

using H = HtmlImporter;

HtmlImporter::HtmlImporter(BrowseContext& context, int32_t page) : context_(context), page_(page) {}

size_t HtmlImporter::Find(char c, size_t from) const {
    // A start at or past the end is allowed and finds nothing. Without this test the length given
    // to memchr would wrap around to a huge number.
    if (from >= input_.size()) return std::string_view::npos;
    const void* hit = std::memchr(input_.data() + from, c, input_.size() - from);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - input_.data())
               : std::string_view::npos;
}

bool HtmlImporter::NameAt(size_t pos, std::string_view name) const {
    // At returns NUL past the end, so a name cut off by the end of the input fails to match and
    // nothing beyond it is read.
    for (size_t i = 0; i < name.size(); ++i)
        if (UpperAscii(At(pos + i)) != name[i]) return false;
    // The name must end here: "OPTION" matches "<option>" and "<option value=1>" but not
    // "<options>".
    return !IsAsciiAlnum(At(pos + name.size()));
}

void HtmlImporter::ParseHtml(std::string_view html, std::string& output) {
    // The entity decoder reads zero-terminated text, so the scan runs over a copy.
    const std::string text(html.substr(0, html.find('\0')));
    // input_ is a view of the local copy; tagPos_ and the other positions count from the start of
    // that copy.
    input_ = text;
    output_ = &output;
    output.reserve(PageBufferSize);
    // The state of an earlier call is dropped: the text starts outside PRE, at font size '3', with
    // no table open.
    pre_ = false;
    fontSizes_.clear();
    currentSize_ = '3';
    tables_.clear();
    table_ = OpenTable{};

    size_t pos = 0;
    bool tagWithoutEnd = false;
    while (pos < InputEnd()) {
        const size_t lt = Find('<', pos);
        if (lt == std::string_view::npos) break;
        CopyHtmlText(pos, lt - pos);
        tagPos_ = lt;
        HandleTag();
        // The search starts at tagPos_, not at lt, because Title, ImportTextArea and ImportSelect
        // may have moved it past text they took. From lt, that text would be copied into the page
        // a second time.
        const size_t gt = Find('>', tagPos_);
        if (gt == std::string_view::npos) {
            // The tag has no '>' and so no end. Its handler may already have run, but what stands
            // behind the '<' is not copied as text.
            tagWithoutEnd = true;
            break;
        }
        pos = gt + 1;
    }
    // The text after the last tag goes over before the open tables are closed below, so it still
    // lands in the innermost open cell.
    if (!tagWithoutEnd && pos < InputEnd()) CopyHtmlText(pos, InputEnd() - pos);
    while (table_.table >= 0 || !tables_.empty()) CloseImportTable();
    EmitMarkup("<BR>");
    // The copy ends with this function, so the view into it must not outlive it.
    input_ = {};
}

void HtmlImporter::EmitMarkup(std::string_view s) {
    std::string& out = *output_;
    // Markup has two limits. Once the output has reached ImportOutputMark the string is dropped
    // whole; below the mark it is cut to the room PageTextMax leaves. CopyHtmlText knows just the
    // second limit, so plain text can go on where tags are already dropped.
    if (out.size() >= ImportOutputMark) return;
    out.append(s.substr(0, PageTextMax - out.size()));
}

// Copies a stretch of text that holds no tags, until the stretch or the room in the page ends.
// Line ends and entities are handled one at a time, everything between them in whole pieces.
void HtmlImporter::CopyHtmlText(size_t from, size_t length) {
    std::string& out = *output_;
    size_t i = from;
    const size_t end = std::min(from + length, InputEnd());
    while (i < end && out.size() < PageTextMax) {
        // Plain characters go over in one piece, up to the next line end or entity.
        size_t plain = i;
        while (plain < end && input_[plain] != '\n' && input_[plain] != '\r' &&
               input_[plain] != '&')
            ++plain;
        if (plain > i) {
            out.append(input_.substr(i, std::min(plain - i, PageTextMax - out.size())));
            i = plain;
            continue;
        }
        const char c = input_[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && !(i + 1 < end && input_[i + 1] == '\n')) {
                ++i; // a CR on its own is dropped
                continue;
            }
            // CR LF counts as one line end: "a", CR, LF, "b" becomes "a b", or "a<BR>b" within
            // PRE. There the "<BR>" must fit whole, or copying stops, since half a tag would spoil
            // the markup.
            i += c == '\r' ? 2 : 1;
            if (!pre_) out += ' ';
            else if (out.size() + 4 <= PageTextMax) out += "<BR>";
            else return;
            continue;
        }
        int span = 1;
        const unsigned char decoded = DecodeEntity(input_.data() + i, span);
        // The decoder is given a pointer but no end, so the length it reports is cut to this
        // stretch. Otherwise i could step over the '<' that ends it.
        const size_t n = std::min<size_t>(static_cast<size_t>(span), end - i);
        // Decoding serves just to recognise a blank. Other entities go over as written: "&lt;"
        // stays "&lt;" and cannot be read as the start of a tag in the markup.
        if (decoded == ' ') out += ' ';
        else out.append(input_.substr(i, std::min(n, PageTextMax - out.size())));
        i += n;
    }
}

// The rules that call this want the '>' or "/>" right behind the name, so no attributes come
// along: "</b>" gives "</B>".
void HtmlImporter::CopyTagUpper() {
    size_t end = Find('>', tagPos_);
    if (end == std::string_view::npos) end = InputEnd();
    if (end == tagPos_) return;
    std::string tag(input_.substr(tagPos_, end - tagPos_));
    for (char& c : tag) c = UpperAscii(c);
    EmitMarkup(tag + ">");
}

// Fills the two attribute lists from the tag at `tag`. '=' stores the name and starts a value; the
// next separator outside quotes stores the value. For <IMG SRC="a b.gif" ISMAP> the names are SRC
// and ISMAP, the values "a b.gif" and an empty text.
void HtmlImporter::ParseAttributes(size_t tag) {
    attributeNames_.clear();
    attributeValues_.clear();
    size_t p = tag;
    while (p < InputEnd() && input_[p] != ' ' && input_[p] != '>') ++p;
    while (p < InputEnd() && input_[p] == ' ') ++p;
    // The first '>' ends the tag, even within quotes, just as in ParseHtml. Without one the lists
    // stay empty.
    const size_t gt = Find('>', p);
    if (gt == std::string_view::npos) return;

    auto separator = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '>'; };
    auto append = [](std::string& s, char c) {
        // Characters beyond the limit are dropped while the scan goes on, so an overlong value is
        // shortened and the attributes after it are still read.
        if (s.size() < MaxAttributeText) s += c;
    };
    std::string name, value;
    bool quoted = false, afterEquals = false, valueQuoted = false;
    // The '>' is part of the loop: as a separator it stores the last attribute, which would be
    // lost if the loop stopped before it.
    for (size_t q = p; q <= gt; ++q) {
        const char c = input_[q];
        if (c == '"') {
            quoted = !quoted;
            valueQuoted = valueQuoted || afterEquals;
        } else if (c == '/' && q + 1 == gt && !quoted && (!afterEquals || valueQuoted)) {
            // The closing slash of an empty element ("<img src="a.png"/>") is no part of
            // the attribute before it; in a value without quotes it is ("HREF=http://x/>").
        } else if (separator(c)) {
            // Within quotes, blanks and line ends belong to the value; a '>' still closes the
            // attribute.
            if (quoted && c != '>') {
                append(value, c);
                continue;
            }
            if (afterEquals) {
                attributeValues_.push_back(value);
            } else {
                // A name without '=' gets an empty value, so that HasAttribute finds flags such as
                // CHECKED.
                attributeNames_.push_back(UpperCp1252(name));
                attributeValues_.emplace_back();
            }
            name.clear();
            afterEquals = false;
            while (q < gt && separator(input_[q + 1])) ++q;
        } else if (c == '=' && !quoted) {
            attributeNames_.push_back(UpperCp1252(name));
            value.clear();
            afterEquals = true;
            valueQuoted = false;
        } else {
            append(afterEquals ? value : name, c);
        }
    }
}

// The first attribute of that name wins when it is repeated. An absent attribute and one without a
// value both give an empty text; HasAttribute tells them apart.
std::string HtmlImporter::GetAttribute(std::string_view name) const {
    const std::string wanted = UpperCp1252(name);
    for (size_t i = 0; i < attributeNames_.size(); ++i)
        if (attributeNames_[i] == wanted)
            return i < attributeValues_.size() ? attributeValues_[i] : std::string();
    return std::string();
}

bool HtmlImporter::HasAttribute(std::string_view name) const {
    const std::string wanted = UpperCp1252(name);
    for (const std::string& n : attributeNames_)
        if (n == wanted) return true;
    return false;
}

int32_t HtmlImporter::GetIntAttribute(std::string_view name, int32_t defaultValue) const {
    if (!HasAttribute(name)) return defaultValue;
    std::optional<int64_t> v = ParseDecimal(GetAttribute(name));
    // Numbers too large for the result count as no number: "4000000000" gives the default rather
    // than a wrapped negative value.
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        return defaultValue;
    return static_cast<int32_t>(*v);
}

// ---- font sizes ----------------------------------------------------------------

void HtmlImporter::PushFontSize(char size) {
    // A full stack ignores further sizes, which bounds the memory that nested tags can take.
    if (fontSizes_.size() < FontStackCapacity) fontSizes_.push_back(size);
}

char HtmlImporter::PopFontSize() {
    // An empty stack gives the base size that ParseHtml starts with, so a closing tag too many
    // does no more than return to '3'.
    if (fontSizes_.empty()) return '3';
    const char top = fontSizes_.back();
    fontSizes_.pop_back();
    return top;
}

// A closing FONT or heading: the size it opened is dropped, the one before it returns.
char HtmlImporter::PopTwice() {
    PopFontSize();
    currentSize_ = PopFontSize();
    return currentSize_;
}

// Sizes are kept as digit characters. A signed value counts from currentSize_ and is held between
// '1' and '6': from '3', "+2" gives '5', "+5" gives '6' and "-4" gives '1'. Without a sign the
// first character becomes the size.
char HtmlImporter::ApplyFontSizeValue(std::string_view value) {
    if (value.empty()) return currentSize_;
    const char sign = value[0];
    if (sign == '+' || sign == '-') {
        // One digit is read after the sign, and a sign without a digit changes nothing.
        const int n = value.size() > 1 && value[1] >= '0' && value[1] <= '9' ? value[1] - '0' : 0;
        int size = currentSize_ + (sign == '+' ? n : -n);
        if (sign == '+' && size > '6') size = '6';
        if (sign == '-' && size < '1') size = '1';
        currentSize_ = static_cast<char>(size);
    } else {
        currentSize_ = sign;
    }
    return currentSize_;
}

// ---- the tags ------------------------------------------------------------------

const TagRule HtmlImporter::KnownTagTable[] = {
    {"A", Follow::Blank, &H::Anchor, nullptr, -1},
    {"B", Follow::Gt, &H::CopyTagUpper, nullptr, -1},
    {"BODY", Follow::Any, &H::Body, nullptr, -1},
    {"BR", Follow::BlankOrGt, nullptr, "<BR>\n", -1},
    {"CENTER", Follow::Any, nullptr, "<CENTER          >", -1},
    {"CODE", Follow::Gt, nullptr, "<TT>", -1},
    {"DD", Follow::BlankOrGt, nullptr, "<BR>", -1},
    {"DT", Follow::BlankOrGt, nullptr, "<BR>", -1},
    {"DIV", Follow::Blank, &H::Div, nullptr, -1},
    {"DL", Follow::BlankOrGt, nullptr, "<UL>", -1},
    {"OL", Follow::BlankOrGt, nullptr, "<UL>", -1},
    {"UL", Follow::BlankOrGt, nullptr, "<UL>", -1},
    {"FONT", Follow::Blank, &H::Font, nullptr, -1},
    {"FORM", Follow::Blank, &H::ImportFormStart, nullptr, -1},
    {"H1", Follow::Any, &H::Heading, nullptr, -1},
    {"H2", Follow::Any, &H::Heading, nullptr, -1},
    {"H3", Follow::Any, &H::Heading, nullptr, -1},
    {"H4", Follow::Any, &H::Heading, nullptr, -1},
    {"H5", Follow::Any, &H::Heading, nullptr, -1},
    {"H6", Follow::Any, &H::Heading, nullptr, -1},
    {"HR", Follow::BlankOrGt, nullptr, "<BR><HR>\n", -1},
    {"I", Follow::Gt, nullptr, "<I>", -1},
    {"IMG", Follow::Blank, &H::Image, nullptr, -1},
    {"INPUT", Follow::Any, &H::ImportInput, nullptr, -1},
    {"LI", Follow::Gt, nullptr, "<LI>", -1},
    {"LISTING", Follow::Any, nullptr, "<PRE>", 1},
    {"P", Follow::BlankOrGt, nullptr, "<BR>", -1},
    {"PRE", Follow::Gt, nullptr, "<PRE>", 1},
    {"SELECT", Follow::Any, &H::ImportSelect, nullptr, -1},
    {"TABLE", Follow::Any, &H::ImportTableStart, nullptr, -1},
    {"TD", Follow::Any, &H::ImportTableCell, nullptr, -1},
    {"TH", Follow::Any, &H::ImportTableCell, nullptr, -1},
    {"TEXTAREA", Follow::Any, &H::ImportTextArea, nullptr, -1},
    {"TITLE", Follow::Any, &H::Title, nullptr, -1},
    {"TR", Follow::Any, &H::ImportTableRow, nullptr, -1},
    {"TT", Follow::BlankOrGt, nullptr, "<TT>", -1},
    {"/A", Follow::BlankOrGt, nullptr, "<%>", -1},
    {"/B", Follow::Gt, &H::CopyTagUpper, nullptr, -1},
    {"/BR", Follow::Gt, &H::CopyTagUpper, nullptr, -1},
    {"/CENTER", Follow::Any, nullptr, "<DIV ALIGN=LEFT  >", -1},
    {"/CODE", Follow::Gt, nullptr, "</TT>", -1},
    {"/DL", Follow::BlankOrGt, nullptr, "</UL>", -1},
    {"/FONT", Follow::Gt, &H::FontEnd, nullptr, -1},
    {"/H1", Follow::Any, &H::HeadingEnd, nullptr, -1},
    {"/H2", Follow::Any, &H::HeadingEnd, nullptr, -1},
    {"/H3", Follow::Any, &H::HeadingEnd, nullptr, -1},
    {"/H4", Follow::Any, &H::HeadingEnd, nullptr, -1},
    {"/H5", Follow::Any, &H::HeadingEnd, nullptr, -1},
    {"/H6", Follow::Any, &H::HeadingEnd, nullptr, -1},
    {"/I", Follow::Gt, nullptr, "</I>", -1},
    {"/LISTING", Follow::Any, nullptr, "</PRE>", 0},
    {"/OL", Follow::Gt, nullptr, "</UL>", -1},
    {"/PRE", Follow::Gt, nullptr, "</PRE>", 0},
    {"/TABLE", Follow::Any, &H::CloseImportTable, nullptr, -1},
    {"/TT", Follow::Gt, nullptr, "</TT>", -1},
    {"/UL", Follow::Gt, nullptr, "</UL>", -1},
};

// Finds the rule for the tag at tagPos_ and carries it out. A tag without a rule, or one whose
// name is not followed as its rule demands, writes nothing; ParseHtml then passes over it.
void HtmlImporter::HandleTag() {
    // The name: an optional '/', then letters and digits, compared without regard to case.
    std::array<char, MaxTagName + 1> name{};
    size_t n = 0, p = tagPos_ + 1;
    if (At(p) == '/') name[n++] = '/', ++p;
    for (; IsAsciiAlnum(At(p)); ++p, ++n)
        if (n < MaxTagName) name[n] = UpperAscii(At(p));
    // Characters beyond MaxTagName are counted but not stored. Thus a longer name is turned away
    // here instead of matching by its first ten characters, and the zero behind the stored name
    // survives for strcmp. A comment's "<!" has n == 0.
    if (n > MaxTagName || n == 0) return;
    nameEnd_ = p;
    // The closing slash of today's empty elements ("<br/>", "<hr/>") ends the name as the
    // '>' after it would.
    const char next = At(p) == '/' && At(p + 1) == '>' ? '>' : At(p);
    for (const TagRule& rule : KnownTagTable) {
        if (std::strcmp(rule.name, name.data()) != 0) continue;
        const bool follows = rule.follow == Follow::Any ||
                             (rule.follow == Follow::Blank && next == ' ') ||
                             (rule.follow == Follow::Gt && next == '>') ||
                             (rule.follow == Follow::BlankOrGt && (next == ' ' || next == '>'));
        // No name stands twice in the table, so the search can end here: "<a>" has no blank after
        // its name and is dropped.
        if (!follows) return;
        if (rule.pre >= 0) pre_ = rule.pre != 0;
        if (rule.handler) (this->*rule.handler)();
        else EmitMarkup(rule.text);
        return;
    }
}

// Writes the tag of the link object; the link's end comes from the "/A" rule, which writes "<%>".
void HtmlImporter::Anchor() {
    ParseAttributes(tagPos_);
    std::string href = GetAttribute("HREF");
    MakeAbsoluteUrl(href, MaxUrl);
    EmitMarkup(MakeObjectTag(MakeObjectRef(internetLink, uint32_t(ImportLink(href)))));
}

void HtmlImporter::Body() {
    ParseAttributes(tagPos_);
    TPageRecord& page = ObjectStore.Page(page_);
    std::string background = GetAttribute("BACKGROUND");
    if (!background.empty()) {
        MakeAbsoluteUrl(background, MaxUrl);
        const int32_t picture = ImportImage(background, "auto-import");
        // When the picture cannot be had, the page keeps the background it has.
        if (picture >= 0) page.Background = picture;
    }
    const struct {
        const char* name;
        int32_t TPageRecord::*colour;
    } colours[] = {{"BGCOLOR", &TPageRecord::BackColor},
                   {"TEXT", &TPageRecord::TextColor},
                   {"LINK", &TPageRecord::LinkColor},
                   {"VLINK", &TPageRecord::VisitedColor}};
    // Colours the tag does not name are left alone, so the page keeps its own values for them.
    for (const auto& c : colours) {
        const std::string value = GetAttribute(c.name);
        if (!value.empty()) page.*c.colour = static_cast<int32_t>(HtmlColorToColorRef(value));
    }
}

void HtmlImporter::Div() {
    ParseAttributes(tagPos_);
    const std::string align = UpperCp1252(GetAttribute("ALIGN"));
    // The three texts are padded to the same 18 characters, as are those of the CENTER rules in
    // the table. Another or missing ALIGN writes nothing.
    if (align == "LEFT") EmitMarkup("<DIV ALIGN=LEFT  >");
    else if (align == "RIGHT") EmitMarkup("<DIV ALIGN=RIGHT >");
    else if (align == "CENTER") EmitMarkup("<CENTER          >");
}

void HtmlImporter::Font() {
    ParseAttributes(tagPos_);
    const std::string size = GetAttribute("SIZE");
    // SIZE takes precedence: with it, the size is pushed and COLOR is not looked at.
    if (!size.empty()) {
        const char s = ApplyFontSizeValue(size);
        PushFontSize(s);
        EmitMarkup(std::string("<FONT SIZE=") + s + ">");
        return;
    }
    EmitMarkup("<FONT COLOR=" + GetAttribute("COLOR") + ">");
}

void HtmlImporter::FontEnd() { EmitMarkup(std::string("<FONT SIZE=") + PopTwice() + ">"); }

void HtmlImporter::Heading() {
    // The rules for H1 to H6 match whole names, so the digit stands two places after '<'. The
    // scale is reversed: H1 gives '6', H3 gives '4' and H6 gives '1'.
    currentSize_ = static_cast<char>('7' - (At(tagPos_ + 2) - '0'));
    PushFontSize(currentSize_);
    EmitMarkup(std::string("<BR><FONT SIZE=") + currentSize_ + ">");
}

void HtmlImporter::HeadingEnd() { EmitMarkup(std::string("<FONT SIZE=") + PopTwice() + "><BR>"); }

void HtmlImporter::Image() {
    ParseAttributes(tagPos_);
    std::string src = GetAttribute("SRC");
    // Without a source nothing is written, not even the ALT text.
    if (src.empty()) return;
    MakeAbsoluteUrl(src, MaxUrl);
    const std::string alt = FilterNameChars(GetAttribute("ALT"));
    const int32_t picture = ImportImage(src, alt);
    // The ALT text serves twice: as the name of a new picture record, and in place of the picture
    // when there is none.
    if (picture >= 0) EmitMarkup(MakeObjectTag(MakeObjectRef(immagine, uint32_t(picture))));
    else EmitMarkup(alt);
}

void HtmlImporter::Title() {
    // 7 is the length of "<TITLE>". The title runs to the next '<', or to the end of the input,
    // and is cut to 75 bytes.
    const size_t start = std::min(tagPos_ + 7, InputEnd());
    const size_t lt = Find('<', start);
    const size_t stop = lt == std::string_view::npos ? InputEnd() : lt;
    std::string title(input_.substr(start, std::min<size_t>(stop - start, 75)));
    // Line ends and other control characters become '_', so the title stays on one line.
    for (char& c : title)
        if (static_cast<unsigned char>(c) < ' ') c = '_';
    ObjectStore.Page(page_).Title.assign(title);
    // The tag after the title (its closing tag) is passed over with it.
    tagPos_ = stop;
}

// ---- objects -------------------------------------------------------------------

void HtmlImporter::List(uint8_t kind, int32_t index) {
    context_.LoadedObjectList.push_back(MakeObjectRef(kind, static_cast<uint32_t>(index)));
}

int32_t HtmlImporter::ImportLink(const std::string& address) {
    // An address already in the store is used again, searching from the highest index down. Such a
    // link is not listed, since LoadedObjectList names what this load made and may release.
    for (int32_t i = ObjectStore.Count(internetLink) - 1; i >= 0; --i) {
        const TUrlRecord& r = ObjectStore.Url(i);
        if (r.Status != FreeLinkMark && r.Address() == address) return i;
    }
    const int32_t index = AllocObjectSlot(internetLink);
    TUrlRecord& r = ObjectStore.Url(index);
    r.SetAddress(address);
    r.Status = ImportedLinkMark;
    List(internetLink, index);
    return index;
}

// Gives the index of the picture record for an address, or -1 when there is no usable picture. A
// file that already has a record shares it, so the same picture named twice on a page takes one
// slot.
int32_t HtmlImporter::ImportImage(const std::string& address, const std::string& name) {
    const std::string local = FetchResource(address, context_.ResourceMap, context_.Fetcher);
    // The callers cope with -1: Image writes the ALT text, Body leaves the background, and
    // ImportInput makes a plain submit button.
    if (local.empty()) return -1;
    for (int32_t i = ObjectStore.Count(immagine) - 1; i >= 0; --i) {
        const TImageRecord& r = ObjectStore.Image(i);
        if (r.Status != FreePicture && r.SourcePath() == local) {
            // The record was not made by this load, so it keeps its name and is not listed.
            EvictImage(immagine, i);
            return i;
        }
    }
    const int32_t index = AllocObjectSlot(immagine);
    TImageRecord& r = ObjectStore.Image(index);
    r.SetSourcePath(local);
    r.Alias.assign(FilterNameChars(name));
    const std::string ext = UpperCp1252(ExtensionPart(local));
    // The type follows from the file's extension alone: ".GIF" is 0, ".JPG" is 1, no extension 2,
    // anything else, ".JPEG" included, 4. The same number goes into Status.
    const uint8_t type = ext == ".GIF" ? 0 : ext == ".JPG" ? 1 : ext.empty() ? 2 : 4;
    r.Status = type;
    r.Transparent =
        GetUpperExtension(local) == ".GIF" ? IsGifTransparent(local) : GifNotTransparent;
    List(immagine, index);
    LoadImageIntoCache(MakeObjectRef(immagine, uint32_t(index)), r, r.Path.str(), type);
    // With NonCaricareIm60 set, a record without Picture is kept. Otherwise it is undone, and the
    // pop_back relies on the List call above having put this picture last: nothing else may be
    // listed in between.
    if (!ProgramSettings.NonCaricareIm60 && !r.Picture) {
        // Not a picture after all: the page goes on without it.
        context_.LoadedObjectList.pop_back();
        ResetObjectRecord(immagine, r, index);
        return -1;
    }
    return index;
}

} // namespace tavo
