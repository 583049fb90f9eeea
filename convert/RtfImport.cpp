// The RTF import: header, font and colour tables, the tokeniser with its format
// stack, the page loops, footnotes, hot links and keywords.
#include "convert/RtfImport.h"

#include "document/Messages.h"
#include "document/NormalizeMarkup.h"
#include "document/ObjectRef.h"
#include "document/PageMarkup.h"
#include "platform/core/Windows1252.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tavo {

const char* const DefaultFixedFontNames[4] = {"Courier New", "Monospaced", "Courier",
                                              "Lucida Console"};

namespace {

// Configured names past the 51st are cut off by ImportRtf before the font table is read, so they
// cannot mark a font as fixed.
constexpr size_t MaxFixedFontNames = 51;
// Entries of a font table that are remembered; a font number beyond them is proportional.
constexpr size_t MaxFontEntries = 32767;
// Room kept at the end of the page buffer for the marks and links that end a page.
constexpr size_t PageTailReserve = 128;
constexpr size_t MaxIdentifier = 79;
// FindPageByTitle compares no more than this many characters, while an identifier may have 79: two
// identifiers that differ only in characters 76 to 79 lead to the same page.
constexpr size_t MaxTitle = 75;
constexpr int MaxKeywords = TPageRecord::KeywordSlots;

// The colours of \cf, red, green and blue as COLORREF 0x00BBGGRR; the file's own
// colour table is not read.
constexpr ColorRef RtfColorTable[16] = {
    0x000000, 0xFF0000, 0xFFFF00, 0x008000, 0x800080, 0x0000FF, 0x00FFFF, 0xFFFFFF,
    0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000,
};

// The text is in Windows-1252, where \xE8 is an e with a grave accent. A blank follows each of
// these escapes because a hex digit standing there would be read as part of the escape.
const char* const NoIdentifierMessage =
    "Non \xE8 stato trovato un identificatore per la pagina;\ril file sorgente presenta degli "
    "errori.\rProbabilmente il testo non \xE8 formattato con le\rconvenzioni caratteristiche "
    "degli Help di Windows.\rSe il testo \xE8 un normale documento RTF\roccorre usare "
    "l'apposita ";

// The control words with a name of their own.
enum class Word {
    Bold,
    BoldOff,
    Bullet,
    Footnote,
    Italic,
    ItalicOff,
    Line,
    LeftQuote,
    LeftDoubleQuote,
    Par,
    Pict,
    PageBreak,
    Plain,
    RightQuote,
    RightDoubleQuote,
    Tab,
    // Shared by the five tab leader words of the table, which all start a list item.
    Leader,
    PopupLink,
    JumpLink,
    // Gives the target of a pending link. With no link pending the word does nothing, and the text
    // after it is written like other text.
    Hidden,
};

struct WordEntry {
    std::string_view name;
    Word word;
};

// Sorted by name for the binary search.
constexpr WordEntry WordTable[] = {
    {"b", Word::Bold},
    {"b0", Word::BoldOff},
    {"bullet", Word::Bullet},
    {"footnote", Word::Footnote},
    {"i", Word::Italic},
    {"i0", Word::ItalicOff},
    {"ldblquote", Word::LeftDoubleQuote},
    {"line", Word::Line},
    {"lquote", Word::LeftQuote},
    {"page", Word::PageBreak},
    {"par", Word::Par},
    {"pict", Word::Pict},
    {"plain", Word::Plain},
    {"rdblquote", Word::RightDoubleQuote},
    {"rquote", Word::RightQuote},
    {"tab", Word::Tab},
    {"tldot", Word::Leader},
    {"tleq", Word::Leader},
    {"tlhyph", Word::Leader},
    {"tlth", Word::Leader},
    {"tlul", Word::Leader},
    {"ul", Word::PopupLink},
    {"uld", Word::PopupLink},
    {"uldb", Word::JumpLink},
    {"v", Word::Hidden},
};

// The whole word must match, digits included: "b0" has its own entry beside "b", while "b1" finds
// nothing and gives null, which the tokeniser takes as a word to ignore.
const WordEntry* FindWord(std::string_view name) {
    auto it = std::lower_bound(std::begin(WordTable), std::end(WordTable), name,
                               [](const WordEntry& e, std::string_view n) { return e.name < n; });
    return it != std::end(WordTable) && it->name == name ? it : nullptr;
}

// The pairs that become the accented letters' entities (written without ';').
struct AccentEntry {
    std::string_view pair;
    std::string_view entity;
};
constexpr AccentEntry AccentTable[] = {
    {"e0", "&agrave"}, {"e8", "&egrave"}, {"e9", "&eacute"},
    {"ec", "&igrave"}, {"f2", "&ograve"}, {"f9", "&ugrave"},
};

// A decimal number from `text`; false when it is not one.
bool ParseControlNumber(std::string_view text, long& value) {
    // An optional minus and then at least one digit are accepted, nothing else: "-12" gives -12,
    // while "", "-" and "12a" fail and leave `value` as it was.
    if (text.empty()) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = std::min(v * 10 + (text[i] - '0'), 1L << 30);
    }
    value = text[0] == '-' ? -v : v;
    return true;
}

// The digits must be lower case, because OutByte compares the pair with AccentTable as text: 0xE8
// has to come out as "e8" to find its entity.
std::string HexPair(int byte) {
    static constexpr char digits[] = "0123456789abcdef";
    return {digits[(byte >> 4) & 15], digits[byte & 15]};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void LowerAscii(std::string& s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
}

// For a string of blanks alone the search gives npos, and erasing that many characters empties it.
void TrimLeadingBlanks(std::string& s) { s.erase(0, s.find_first_not_of(' ')); }

// A topic identifier as "#" footnotes and hidden link targets give it.
std::string TopicIdentifier(std::string text) {
    FilterNameCharsInPlace(text, MaxIdentifier);
    // Footnotes and link targets both pass through here, and FindPageByTitle compares exactly;
    // without one common case, a link to "Intro" would miss the topic "INTRO".
    LowerAscii(text);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Both separators count, whichever comes last: "docs\help/a.rtf" gives "a.rtf". A path with
// neither is returned whole.
std::string FileNameOnly(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// The report line for a topic whose page was already in the store: page 7 with the title "intro"
// gives "[testo sostituito] intro (7)".
std::string ReplacedPageLine(int32_t page, const std::string& title) {
    return "[testo sostituito] " + title + " (" + std::to_string(page) + ")";
}

// `report` and `host` may both be null; their uses are tested first, and the import itself runs
// the same without them.
RtfImport::RtfImport(RtfImportOptions options, RtfImportReport* report, RtfImportHost* host)
    : options_(std::move(options)), report_(report), host_(host) {
    page_.reserve(PageBufferSize);
}

// If the store has no page at firstPageIndex_, as when the import added none there, the page
// NewPage made last is shown instead.
int32_t RtfImport::PageToShow() const {
    return ObjectStore.Count(testoHtml) <= firstPageIndex_ ? lastPageCreated_ : firstPageIndex_;
}

// ---- the driver -------------------------------------------------------------

void RtfImport::ImportRtfFile(const std::string& fileName, TRtfImportMode mode) {
    if (fileName.empty()) {
        ShowInfo("File nullo!");
        return;
    }
    // A failure to open is caught here; a failure while reading is caught inside ImportRtf, which
    // knows what has to be undone.
    try {
        FileRtfSource source(fileName);
        ImportRtf(source, fileName, mode);
    } catch (const RtfOpenError& e) {
        ShowInfo(e.what());
    }
}

// Runs one import from header to last page, first clearing the page text, format stack and font
// flags that an earlier import may have left. A refused header still ends in Finished and the host
// call, but a read error returns before both. Pages stored before a read error stay in the store,
// and in plain mode the record reserved for the next page may exist too.
void RtfImport::ImportRtf(RtfSource& source, const std::string& fileName, TRtfImportMode mode) {
    RtfReader reader(source);
    // The reader lives on this stack frame, so reader_ must be set back to null on both ways out.
    reader_ = &reader;
    mode_ = mode;
    fileName_ = fileName;
    page_.clear();
    stackTop_ = -1;
    state_ = FormatState{};
    state_.Color = options_.TextColour;
    if (options_.FixedFontNames.size() > MaxFixedFontNames)
        options_.FixedFontNames.resize(MaxFixedFontNames);
    fixedFontFlags_.clear();
    try {
        if (CheckHeader()) RunPageLoop(mode);
    } catch (const RtfReadError& e) {
        ShowInfo(e.what());
        reader_ = nullptr;
        return;
    }
    reader_ = nullptr;
    if (report_) report_->Finished();
    if (host_) host_->TurnManagerToPages(firstPageIndex_);
}

bool RtfImport::CheckHeader() {
    RtfReader& r = *reader_;
    // The text after the next '{' in the file must begin with `name`.
    auto groupNamed = [&r](std::string_view name) {
        // Compares a beginning only, so "\rtf" also accepts "\rtf1"; the digits left over are
        // passed by the next search for '{'. Since the very next group has to match, the font
        // table must come first and the colour table right after it.
        if (r.AtEnd()) return false;
        int c = r.Next();
        while (!r.AtEnd() && c != '{') c = r.Next();
        for (char expected : name) {
            if (r.AtEnd() || r.Next() != static_cast<unsigned char>(expected)) return false;
        }
        return !r.AtEnd();
    };
    if (!groupNamed("\\rtf")) {
        ShowInfo("Formato non riconosciuto");
        return false;
    }
    if (!groupNamed("\\fonttbl")) {
        ShowInfo("Formato non riconosciuto: font table errata");
        return false;
    }
    ReadFontTable();
    if (!groupNamed("\\colortbl")) {
        ShowInfo("Formato non riconosciuto: color table errata");
        return false;
    }
    r.SkipGroup(r.Next());
    SkipHeaderGroups();
    return true;
}

// One flag is pushed for each entry in table order, even for an entry without a name, and
// ApplyRtfFont uses the number after \f as the index. Leaving an entry out would shift the flags
// of those behind it.
void RtfImport::ReadFontTable() {
    RtfReader& r = *reader_;
    auto toNextEntry = [&r]() {
        if (r.AtEnd()) return false;
        int c = r.Next();
        while (!r.AtEnd() && c != '{' && c != '}') c = r.Next();
        return c == '{' && !r.AtEnd();
    };
    if (!toNextEntry()) return;
    do {
        std::string name;
        r.ReadGroupText(r.Next(), 255, name);
        // The ';' that ends a font entry is not part of its name and would make the comparison
        // below fail.
        if (!name.empty() && name.back() == ';') name.pop_back();
        bool fixed = false;
        for (const std::string& f : options_.FixedFontNames)
            if (CompareTextNoCase(name, f) == 0) fixed = true;
        if (fixedFontFlags_.size() < MaxFontEntries) fixedFontFlags_.push_back(fixed);
    } while (toNextEntry());
}

// The groups that may follow the colour table are passed over by their names (the
// style sheet, the information group, destinations marked with \*); the first
// other group or character is where the text begins, and it is read again by the
// page loop.
void RtfImport::SkipHeaderGroups() {
    RtfReader& r = *reader_;
    while (!r.AtEnd()) {
        const int c = r.Next();
        if (r.AtEnd()) return;
        if (c != '{') {
            r.PutBack(std::string(1, char(c)));
            return;
        }
        const int d = r.Next();
        if (r.AtEnd()) return;
        if (d != '\\') {
            r.PutBack(std::string{'{', char(d)});
            return;
        }
        // Receives the character on which the control word ended. It has already been taken from
        // the reader, so it must be skipped with the group or put back with the word.
        int after = 0;
        const std::string word = r.ReadControlWord(255, after);
        if (word == "*" || word == "stylesheet" || word == "info" || word == "fonttbl" ||
            word == "colortbl") {
            r.SkipGroup(after);
            continue;
        }
        // Rebuilds what was read so that the page loop meets the group untouched: for "{\pard
        // Text" the brace, the word and the blank go back, and "Text" is still unread.
        std::string back = "{\\" + word;
        // HandleRtfToken asks LineEndBefore whether a blank after a word is text; without this
        // mark that answer would be lost in putting the word back.
        if (r.LineEndBefore()) back += RtfReader::LineEndMark;
        if (!r.AtEnd()) back += char(after);
        r.PutBack(back);
        return;
    }
}

// ---- the page loops -----------------------------------------------------------

void RtfImport::RunPageLoop(TRtfImportMode mode) {
    // `c` is the next character not yet handled: each step takes it and returns the one after its
    // own work. The outer loop makes one pass per page, the inner one runs until a page break, the
    // last closing brace or the end of the file.
    RtfReader& r = *reader_;
    pagesDone_ = 0;
    // CheckHeader has already taken the brace that opens the file, so the count starts at 1 and
    // the file's last '}' brings it to 0, which ends both loops.
    groupDepth_ = 1;
    stackTop_ = -1;
    previousPlainPage_ = nextPlainPage_ = -1;
    int c = r.AtEnd() ? RtfEndChar : r.Next();
    try {
        while (groupDepth_ > 0 && !r.AtEnd()) {
            StartPage();
            bool pageContinues = true;
            while (pageContinues && groupDepth_ > 0 && !r.AtEnd()) {
                if (c == '{' || c == '}') c = GroupStep(c);
                else c = HandleRtfToken(c, pageContinues);
            }
            // An underlined run whose target never came is no link.
            if (linkState_ != 0) DropPendingLink();
            if (mode == HelpSourceImport) ImportHelpTopic();
            else ImportPlainPage();
        }
    } catch (const ECreazioneTab& e) {
        // Ends the loop but not the import: pages stored so far are kept, and ImportRtf goes on to
        // Finished and the host.
        ShowInfo(mode == HelpSourceImport ? OutOfMemoryMessage : e.what());
    }
}

// Resets what belongs to a single page. The format state, its stack and the group depth are left
// alone, because \page may stand inside groups that close on a later page.
void RtfImport::StartPage() {
    pageId_.clear();
    footnoteMark_ = 0;
    linkState_ = 0;
    linkPos_ = 0;
    keywords_.clear();
    textOnPage_ = false;
    lastText_ = std::string::npos;
    page_.assign("\n");
    pageOverflow_ = false;
}

// The percentage is taken from the bytes read: 512 of 2048 gives 25. Consumed is capped at the
// size so that the result stays within 100, and an empty source counts as 100 instead of dividing
// by zero.
void RtfImport::CountPage() {
    ++pagesDone_;
    const uint64_t size = reader_->Size();
    if (report_)
        report_->Progress(pagesDone_,
                          size ? int(std::min<uint64_t>(reader_->Consumed(), size) * 100 / size)
                               : 100);
}

// The identifier found in the "#" footnote decides which page gets the text, so the page can be
// chosen only after the whole topic has been read.
void RtfImport::ImportHelpTopic() {
    OutTail("<BR>\n<BR>\n");
    CountPage();
    // Without a "#" footnote the topic is kept under a made-up title with its number, such as "non
    // trovato 3".
    if (pageId_.empty()) {
        ShowInfo(NoIdentifierMessage);
        pageId_ = "non trovato " + std::to_string(pagesDone_);
    }
    // The page may exist because an earlier link named this topic and ResolveLinkTarget made it in
    // advance; its text is filled in now and the links to it stay valid.
    int32_t page = FindPageByTitle(pageId_);
    if (page >= 0) {
        if (!HoldsUnwrittenText(ObjectStore.Page(page)) && report_)
            report_->PageListed(ReplacedPageLine(page, ObjectStore.Page(page).Title.str()));
    } else {
        page = NewPage(testoHtml, pageId_, 0);
    }
    StorePage(page);
    StoreKeywords(page);
}

// Plain text has no identifiers, so pages are named by file and number, "(guide.rtf): pagina 2",
// and joined by links back and forward. The link to the next page needs its index before this page
// is stored, which is why that record is made one page early.
void RtfImport::ImportPlainPage() {
    CountPage();
    std::string name = FileNameOnly(fileName_);
    LowerAscii(name);
    std::string id = "(" + name + "): pagina " + std::to_string(pagesDone_);
    if (id.size() > MaxIdentifier) id.resize(MaxIdentifier);
    if (report_) report_->PageListed(id);
    // From the second page on, the record was already made, without a title, by the page before;
    // making another here would leave that page's forward link on an empty one.
    int32_t page = nextPlainPage_;
    if (page >= 0) {
        TPageRecord& rec = ObjectStore.Page(page);
        rec.Title.assign(id);
    } else {
        page = NewPage(testoHtml, id, 0);
    }
    nextPlainPage_ = -1;
    OutTail("<BR>\n<BR>\n");
    if (pagesDone_ > 1 && previousPlainPage_ >= 0)
        OutTail(MakeObjectTag(MakeObjectRef(testoHtml, uint32_t(previousPlainPage_))) +
                "&lt Pagina precedente<%>  ");
    // The same test as the outer loop of RunPageLoop: a next page is made exactly when another
    // pass will come to fill it.
    if (groupDepth_ > 0 && !reader_->AtEnd()) {
        // More text follows: the next page is made now, so the link names it
        // whatever slots the store hands out.
        nextPlainPage_ = NewPage(testoHtml, std::string(), 0);
        OutTail(MakeObjectTag(MakeObjectRef(testoHtml, uint32_t(nextPlainPage_))) +
                "Pagina successiva &gt<%><BR>\n<BR>\n");
    }
    StorePage(page);
    previousPlainPage_ = page;
}

void RtfImport::StorePage(int32_t page) {
    // StartPage clears the flag, so the message comes once for a page, however many pieces Out
    // refused.
    if (pageOverflow_) ShowInfo("Pagina troppo lunga: taglio!");
    std::string normalized = NormalizeMarkup(page_, true, false);
    normalized.push_back('\0');
    ObjectStore.Page(page).SetStoredText(std::move(normalized));
}

// Links the page to its keywords by index. A keyword already in the store is reused on an exact
// match, case included, so pages with the same keyword share one record. ReadHelpFootnote collects
// no more than MaxKeywords, which keeps `slot` inside the array.
void RtfImport::StoreKeywords(int32_t page) {
    TPageRecord& rec = ObjectStore.Page(page);
    int slot = 0;
    for (const std::string& kw : keywords_) {
        int32_t found = -1;
        for (int32_t k = 0; k < ObjectStore.Count(keyword); ++k)
            if (ObjectStore.Keyword(k).Keyword.str() == kw) {
                found = k;
                break;
            }
        if (found < 0) {
            found = AllocObjectSlot(keyword);
            ObjectStore.Keyword(found).Keyword.assign(kw);
            if (report_) report_->KeywordListed(kw);
        }
        rec.Keywords[size_t(slot++)] = found;
    }
    // Slots left over are set to -1, so that a page imported again does not keep keywords of its
    // former text.
    for (; slot < MaxKeywords; ++slot) rec.Keywords[size_t(slot)] = -1;
}

// Returns the lowest matching index, or -1. Records with Status 3 are passed over even when their
// title matches, so a new page is made instead of using them.
int32_t RtfImport::FindPageByTitle(const std::string& title) const {
    const std::string_view wanted = std::string_view(title).substr(0, MaxTitle);
    for (int32_t i = 0; i < ObjectStore.Count(testoHtml); ++i) {
        const TPageRecord& p = ObjectStore.Page(i);
        if (p.Status != 3 && p.Title.str() == wanted) return i;
    }
    return -1;
}

// Besides making the record, notes it in lastPageCreated_, which PageToShow falls back on.
int32_t RtfImport::NewPage(uint8_t kind, const std::string& title, uint8_t status) {
    const int32_t index = AllocObjectSlot(kind);
    TPageRecord& rec = ObjectStore.Page(index);
    rec.Title.assign(title);
    rec.Background = -1;
    rec.Status = status;
    lastPageCreated_ = index;
    return index;
}

// ---- output -----------------------------------------------------------------

bool RtfImport::Out(std::string_view s) {
    if (paragraphPending_) FlushPendingParagraph();
    // A piece is refused whole, so a tag or entity is not cut in two; a shorter piece may still
    // fit later. Callers use the result to avoid counting text, or a link, that is not on the
    // page.
    if (page_.size() + s.size() > PageTextMax - PageTailReserve) {
        pageOverflow_ = true;
        return false;
    }
    page_.append(s);
    return true;
}

// May use the 128 bytes that Out leaves free, so closing breaks and page links still find room on
// a page whose text was cut. It does not write a waiting paragraph end.
bool RtfImport::OutTail(std::string_view s) {
    if (page_.size() + s.size() > PageTextMax) {
        pageOverflow_ = true;
        return false;
    }
    page_.append(s);
    return true;
}

// A paragraph end waits for what follows it, so that paragraph ends before the
// first text of a page write nothing; whatever the same run of control words
// writes after it comes after the line break.
void RtfImport::FlushPendingParagraph() {
    // Must be cleared before Out is called, since Out calls this method while the flag is set and
    // the two would recurse without end.
    paragraphPending_ = false;
    if (textOnPage_) Out("<BR>\n");
}

// A character given by its code: the six accented letters of the pairs e0, e8, e9,
// ec, f2, f9 (written so, in lower case) become their entities; any other byte is
// text, '<', '>' and '&' as entities and NUL not at all (it would end the page).
void RtfImport::OutByte(int byte, std::string_view pair) {
    if (byte <= 0) return;
    for (const AccentEntry& a : AccentTable)
        if (a.pair == pair) {
            const size_t at = page_.size();
            if (Out(a.entity)) textOnPage_ = true, lastText_ = at;
            return;
        }
    OutText(byte);
}

void RtfImport::OutText(int c) {
    const size_t at = page_.size();
    bool written = false;
    switch (c) {
    case 0: return;
    case '&': written = Out("&amp;"); break;
    case '<': written = Out("&lt;"); break;
    case '>': written = Out("&gt;"); break;
    default: {
        const char ch = static_cast<char>(c);
        written = Out(std::string_view(&ch, 1));
    }
    }
    // Blanks do not count as text: paragraph ends after nothing but blanks stay unwritten, and a
    // footnote mark is still found when blanks follow it.
    if (written && c != ' ') {
        textOnPage_ = true;
        lastText_ = at;
    }
}

// ---- the tokeniser ----------------------------------------------------------

int RtfImport::HandleRtfToken(int c, bool& pageContinues) {
    // Handles one run of control words and then the plain text up to the next backslash or brace,
    // which is returned unhandled. The special forms are tested before WordTable, and words found
    // in neither are dropped while their text stays.
    RtfReader& r = *reader_;
    pageContinues = true;
    keepBlank_ = false;
    // Can still be set when \page ended the last run; that paragraph end belonged to the page
    // before and must not break the start of this one.
    paragraphPending_ = false;
    bool endedByLineEnd = false;
    bool hadWord = false;
    while (c == '\\' && !r.AtEnd()) {
        const std::string word = r.ReadControlWord(10, c);
        endedByLineEnd = r.LineEndBefore();
        hadWord = true;
        if (word.empty()) break;
        switch (word[0]) {
        case '*': c = r.SkipGroup(c); continue;
        case '\'': {
            keepBlank_ = true;
            if (fallbackLeft_ > 0) {
                --fallbackLeft_; // the stand-in of a \u character before it
                continue;
            }
            // `word` holds the apostrophe and two hex digits: "'e8" gives the byte 0xE8 and the
            // pair "e8".
            if (word.size() == 3) OutByte(HexPairValue(word[1], word[2]), word.substr(1, 2));
            continue;
        }
        case '-':
        case '_':
        case '|':
        case '~': keepBlank_ = true; continue;
        case '\\':
        case '{':
        case '}':
            keepBlank_ = true;
            for (char ch : word) OutText(static_cast<unsigned char>(ch));
            continue;
        default: break;
        }
        fallbackLeft_ = 0;
        long n = 0;
        if (word[0] == 'u' && word.size() > 1 && (IsDigit(word[1]) || word[1] == '-')) {
            // A character by its code point, followed by as many stand-ins for
            // readers that do not know \u as \uc says.
            if (ParseControlNumber(std::string_view(word).substr(1), n)) {
                const int byte = UnicodeToWindows1252(uint32_t(n < 0 ? n + 65536 : n));
                OutByte(byte < 0 ? '?' : byte, HexPair(byte < 0 ? '?' : byte));
                fallbackLeft_ = unicodeFallback_;
            }
            continue;
        }
        if (word[0] == 'u' && word.size() > 2 && word[1] == 'c' && IsDigit(word[2])) {
            if (ParseControlNumber(std::string_view(word).substr(2), n))
                unicodeFallback_ = int(std::min(n, 8L));
            continue;
        }
        if (word[0] == 'c' && word.size() > 1 && word[1] == 'f') {
            if (ParseControlNumber(std::string_view(word).substr(2), n)) ApplyRtfColor(n);
            continue;
        }
        // The second character tells \f0 from \fs24, handled next, and from \footnote, which has
        // to reach the table.
        if (word[0] == 'f' && word.size() > 1 && IsDigit(word[1])) {
            if (ParseControlNumber(std::string_view(word).substr(1), n)) ApplyRtfFont(n);
            continue;
        }
        if (word[0] == 'f' && word.size() > 2 && word[1] == 's' && IsDigit(word[2])) {
            if (options_.SizesOn && ParseControlNumber(std::string_view(word).substr(2), n))
                ApplyRtfFontSize(n);
            continue;
        }
        if (word.size() == 2 && word[0] == 'q') {
            if (word[1] == 'l') SetRtfAlignment(0);
            else if (word[1] == 'r') SetRtfAlignment(1);
            else if (word[1] == 'c') SetRtfAlignment(2);
            continue;
        }
        const WordEntry* entry = FindWord(word);
        if (!entry) continue;
        switch (entry->word) {
        case Word::Bold:
            state_.Flags |= Bold;
            Out("<B>");
            break;
        case Word::BoldOff:
            Out("</B>");
            state_.Flags &= uint8_t(~Bold);
            break;
        case Word::Bullet: Out("*"); break;
        case Word::Footnote:
            // Must come first: ReadHelpFootnote decides by footnoteMark_ what the note is for.
            TakeFootnoteMark();
            c = ReadHelpFootnote(c);
            break;
        case Word::Italic:
            state_.Flags |= Italic;
            Out("<I>");
            break;
        case Word::ItalicOff:
            Out("</I>");
            state_.Flags &= uint8_t(~Italic);
            break;
        case Word::Line:
        case Word::Tab: Out("<BR>\n"); break;
        case Word::LeftQuote:
        case Word::RightQuote: Out("'"); break;
        case Word::LeftDoubleQuote:
        case Word::RightDoubleQuote: Out("\""); break;
        case Word::Par:
            // In a fixed font each paragraph is a line of its own and breaks at once. In a
            // proportional font NoParEnds joins paragraphs with a blank; otherwise the break waits
            // for what follows.
            if (!(state_.Flags & Proportional)) Out("<BR>\n");
            else if (options_.NoParEnds) Out(" ");
            else paragraphPending_ = true;
            break;
        case Word::Pict:
            Out("[ image ]");
            c = r.SkipGroup(c);
            break;
        case Word::PageBreak:
            // The page ends here: what follows belongs to the next one.
            pageContinues = false;
            // This return bypasses the treatment of blanks after the loop, so the blank that ends
            // \page is taken here; left in, it would open the next page.
            if (c == ' ' && !endedByLineEnd) c = r.Next();
            return c;
        case Word::Plain:
            // \plain ends bold and italic alone; font, size, colour and alignment stay as they
            // are.
            if (state_.Flags & Italic) Out("</I>");
            if (state_.Flags & Bold) Out("</B>");
            state_.Flags &= uint8_t(~(Bold | Italic));
            break;
        case Word::Leader: Out("<LI>\n"); break;
        case Word::PopupLink: BeginLink(2); break;
        case Word::JumpLink: BeginLink(1); break;
        case Word::Hidden:
            if (linkState_ != 0) c = ResolveLinkTarget(c);
            break;
        }
    }
    // A blank ends the control word before it; after a control symbol, after a word
    // that a line end ended, or with no word before it (after a group's brace), it
    // is text.
    if (c == ' ' && hadWord && !keepBlank_ && !endedByLineEnd) c = r.Next();
    if (paragraphPending_) FlushPendingParagraph();
    while (!r.AtEnd() && c != '\\' && c != '{' && c != '}') {
        // Text outside 32-127 reaches the import only as \'hh.
        if (fallbackLeft_ > 0) --fallbackLeft_;
        else if (c >= 32 && c <= 127) OutText(c);
        c = r.Next();
    }
    return c;
}

// HTML tags do not end with an RTF group, so a closing brace has to write them: "{\b word}" opens
// bold at \b, and the '}' closes it because the restored state is not bold.
int RtfImport::GroupStep(int c) {
    fallbackLeft_ = 0;
    if (c == '{') {
        ++groupDepth_;
        PushFormatState();
        return reader_->Next();
    }
    // The brace that closes the file has no saved state of its own and returns before the pop.
    if (--groupDepth_ <= 0) return c;
    // A copy is needed because PopFormatState overwrites state_.
    const FormatState left = state_;
    PopFormatState();
    EmitStateDifferences(left, state_);
    return reader_->Next();
}

void RtfImport::PushFormatState() {
    if (stackTop_ + 1 >= FormatStackSize) {
        if (!stackFullShown_) ShowInfo("Stack pieno!");
        stackFullShown_ = true;
        return;
    }
    stack_[size_t(++stackTop_)] = state_;
}

void RtfImport::PopFormatState() {
    if (stackTop_ < 0) {
        if (!stackEmptyShown_) ShowInfo("Probabile errore nel file RTF!");
        stackEmptyShown_ = true;
        return;
    }
    state_ = stack_[size_t(stackTop_--)];
}

void RtfImport::EmitStateDifferences(const FormatState& left, const FormatState& restored) {
    if ((left.Flags & Proportional) != (restored.Flags & Proportional)) {
        if (!(left.Flags & Proportional)) WriteFixedEnd();
        else WriteFixedStart();
    }
    // Works both ways: bold begun in the group is closed, and bold that the group had switched off
    // with \b0 is opened again.
    if ((left.Flags & Bold) != (restored.Flags & Bold)) Out(left.Flags & Bold ? "</B>" : "<B>");
    if ((left.Flags & Italic) != (restored.Flags & Italic))
        Out(left.Flags & Italic ? "</I>" : "<I>");
    // Centring alone has tags, so a change between left and right writes nothing.
    if (left.Align != restored.Align) {
        if (left.Align == 2) Out("</CENTER>\n");
        if (restored.Align == 2) Out("<CENTER>\n");
    }
}

void RtfImport::WriteFixedStart() {
    Out(options_.ShrinkFixed ? "<FONT SIZE=2><PRE>\n" : "<PRE>\n");
}
void RtfImport::WriteFixedEnd() {
    Out(options_.ShrinkFixed ? "</PRE>\n<FONT SIZE=3>" : "</PRE>\n");
}

void RtfImport::ApplyRtfFont(long n) {
    const bool fixed = n >= 0 && size_t(n) < fixedFontFlags_.size() && fixedFontFlags_[size_t(n)];
    const bool wasFixed = !(state_.Flags & Proportional);
    // Writing only on a change keeps preformatted blocks from nesting when a file repeats the same
    // \f.
    if (fixed == wasFixed) return;
    if (fixed) {
        WriteFixedStart();
        state_.Flags &= uint8_t(~Proportional);
    } else {
        WriteFixedEnd();
        state_.Flags |= Proportional;
    }
}

// \fs counts half points, so 24 is 12 points. The last threshold not above `n` wins, which needs
// HalfPointSizes in ascending order; below them all the index is 0. If the third threshold is 24,
// \fs24 gives index 2 and HTML size 3.
void RtfImport::ApplyRtfFontSize(long n) {
    uint8_t index = 0;
    for (size_t i = 0; i < options_.HalfPointSizes.size(); ++i)
        if (n >= options_.HalfPointSizes[i]) index = static_cast<uint8_t>(i);
    if (index == state_.SizeIndex) return;
    state_.SizeIndex = index;
    Out(std::string("<FONT SIZE=") + char('1' + index) + ">");
}

void RtfImport::ApplyRtfColor(long n) {
    // The table has 16 entries, and numbers outside it leave the colour unchanged. For example,
    // \cf1 takes 0xFF0000, which is blue in COLORREF order.
    if (!options_.ColoursOn || n < 0 || n > 15) return;
    const ColorRef colour = RtfColorTable[n];
    if (colour == state_.Color) return;
    state_.Color = colour;
    Out("<FONT COLOR=#" + ColorRefToHtmlColor(colour) + ">");
}

// 0 is left, 1 right and 2 centred. Right is remembered, so that leaving it is seen as a change,
// but has no tag.
void RtfImport::SetRtfAlignment(uint8_t a) {
    if (a == state_.Align) return;
    if (state_.Align == 2) Out("</CENTER>\n");
    if (a == 2) Out("<CENTER>\n");
    state_.Align = a;
}

// ---- footnotes and links ------------------------------------------------------

// The mark of a footnote is the text character written just before it ("#" of
// #{\footnote ...}). Only that character is taken out, wherever the tags written
// since stand; a footnote with no such mark (an automatic \chftn number, or no
// mark at all) takes nothing away from the page.
void RtfImport::TakeFootnoteMark() {
    footnoteMark_ = 0;
    if (lastText_ == std::string::npos || lastText_ >= page_.size()) return;
    const char c = page_[lastText_];
    // A capital other than K is a mark only when it stands alone: the A of "word A" is one, the
    // last A of "NASA" is part of the word.
    const bool standsAlone = lastText_ == 0 || !IsAlnum(page_[lastText_ - 1]);
    const bool mark = std::strchr("#$+K", c) != nullptr || (c != 0 && !IsAlnum(c)) ||
                      (c >= 'A' && c <= 'Z' && standsAlone);
    // '&' begins an entity on the page; taking it out would leave the rest of the entity as text.
    if (!mark || c == '&') return;
    footnoteMark_ = c;
    page_.erase(lastText_, 1);
    // Blanks that followed the mark up to the end of the page go with it.
    if (page_.find_first_not_of(' ', lastText_) == std::string::npos) page_.resize(lastText_);
    // The link's tag moved one place to the left with the erased character, and ResolveLinkTarget
    // will write into it by position.
    if (linkState_ != 0 && linkPos_ > lastText_) --linkPos_;
    lastText_ = std::string::npos;
}

// "#" sets the page's identifier and "K" its keywords; notes with other marks are read so that
// their text stays off the page. A later note of the same kind replaces the earlier one.
int RtfImport::ReadHelpFootnote(int c) {
    const char mark = footnoteMark_;
    const bool usual = mark == '#' || mark == '$' || mark == '+' || mark == 'K';
    if (!usual) ShowInfo("footnote non normale");
    std::string text;
    c = reader_->ReadGroupText(c, 255, text);
    if (mark != 0) {
        // The note's text repeats its mark, which is not part of the identifier or keywords.
        if (!text.empty() && text[0] == mark) text.erase(0, 1);
        else ShowInfo("Anormale in MFTN #$K");
    }
    TrimLeadingBlanks(text);
    if (mark == '#') {
        pageId_ = TopicIdentifier(text);
        if (report_) report_->PageListed(pageId_);
    } else if (mark == 'K') {
        keywords_.clear();
        size_t start = 0;
        // "alpha; beta;" gives "alpha" and "beta": blanks before a piece are trimmed, and the
        // empty piece after the last ';' is dropped. `start` then passes the end of the text and
        // stops the loop.
        while (start <= text.size() && keywords_.size() < size_t(MaxKeywords)) {
            size_t end = text.find(';', start);
            if (end == std::string::npos) end = text.size();
            std::string piece = text.substr(start, end - start);
            TrimLeadingBlanks(piece);
            if (piece.size() > MaxIdentifier) piece.resize(MaxIdentifier);
            if (!piece.empty()) keywords_.push_back(piece);
            start = end + 1;
        }
    }
    return c;
}

void RtfImport::BeginLink(uint8_t state) {
    if (linkState_ != 0) DropPendingLink();
    linkPos_ = page_.size();
    // The target comes after the link's text, so a tag with no object holds its place. If the tag
    // does not fit, the state stays 0 and the \v that follows is not taken for a target.
    linkState_ = Out(MakeObjectTag(MakeObjectRef(testoHtml, NoObjectIndex))) ? state : 0;
}

void RtfImport::DropPendingLink() {
    // The tag is overwritten, not erased, so that lastText_ and other positions behind it stay
    // right; the line ends show as mere white space.
    if (linkPos_ + ObjectTagLength <= page_.size())
        std::fill_n(page_.begin() + std::ptrdiff_t(linkPos_), ObjectTagLength, '\n');
    linkState_ = 0;
}

int RtfImport::ResolveLinkTarget(int c) {
    std::string text;
    c = reader_->ReadGroupText(c, 255, text);
    if (text.empty() || text == " ") return c;
    // A target may name a window (id>win) or another help file (id@file.hlp):
    // the topic is the part before.
    text.resize(std::min(text.find_first_of(">@"), text.size()));
    const std::string id = TopicIdentifier(text);
    if (id.empty()) return c;
    int32_t page = FindPageByTitle(id);
    // A topic not met yet gets its page now, because the tag needs an index; ImportHelpTopic later
    // finds it by title. Its status is 0 for a jump and 1 for a popup.
    if (page < 0) page = NewPage(testoHtmlRtf, id, linkState_ == 1 ? 0 : 1);
    // The reference replaces the empty one in place, behind the tag's first two characters, so the
    // tag keeps its length and the link text after it does not move.
    if (linkPos_ + ObjectTagLength <= page_.size())
        EncodeObjectRef(page_.data() + linkPos_ + 2, MakeObjectRef(testoHtml, uint32_t(page)));
    Out(LinkEndMark);
    linkState_ = 0;
    return c;
}

} // namespace tavo
