// The RTF import: an RTF file, plain or written as a Windows Help source, turned
// into pages, links and keywords of the open hypertext.
#pragma once

#include "convert/RtfReader.h"
#include "document/CommonServices.h"
#include "document/ObjectStore.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

enum TRtfImportMode : int16_t {
    HelpSourceImport = 0, // one topic a page, named by "#" footnotes, hot links resolved
    PlainRtfImport = 1,   // one page a \page, chained by previous and next links
};

// The fixed-pitch font names the dialog lists by default.
extern const char* const DefaultFixedFontNames[4];

// What the dialog's options give the import.
struct RtfImportOptions {
    bool SizesOn = false;    // "Ignora comandi di dimensione font" unticked
    bool ColoursOn = false;  // "Ignora i colori del testo" unticked
    bool NoParEnds = false;  // "Ignora i fine paragrafo" ticked
    bool ShrinkFixed = true; // "Rimpicciolisci font Fissi rispetto agli altri" ticked
    std::vector<std::string> FixedFontNames{std::begin(DefaultFixedFontNames),
                                            std::end(DefaultFixedFontNames)};
    ColorRef TextColour = 0; // the tool bar's text colour: the colour text starts in
    // Size thresholds in half points: the size index is the largest i with N >= entry i.
    std::array<int16_t, 6> HalfPointSizes{12, 16, 20, 24, 32, 40};
};

// The report panel: pages and keywords as the import makes them, and its progress.
class RtfImportReport {
public:
    virtual ~RtfImportReport() = default;
    // "Pagine importate:" (pages named, and pages whose text was replaced).
    virtual void PageListed(const std::string& text) = 0;
    // "Keywords nuove:".
    virtual void KeywordListed(const std::string& keyword) = 0;
    // Once a page: the pages done and the share of the file read (0-100).
    virtual void Progress(int32_t pagesDone, int percent) = 0;
    // The import is over (also after a format error): "Importazione conclusa. Pagine:".
    virtual void Finished() = 0;
};

// The windows around the import, filled by the application.
class RtfImportHost {
public:
    virtual ~RtfImportHost() = default;
    // The object manager turns to the pages, with `page` as its current object, and
    // is refreshed (SetManagerMode).
    virtual void TurnManagerToPages(int32_t page) = 0;
    // After the report's OK: the main window shows `page` (history pushed, the shown
    // page stored) and the object manager is shown, restored if minimised.
    virtual void ShowImportedPage(int32_t page) = 0;
    // The colour of the tool bar's text-colour swatch, in which imported text starts.
    virtual ColorRef ToolbarTextColour() const = 0;
};

// The line "Pagine importate:" gets for a page whose text the import replaced.
std::string ReplacedPageLine(int32_t page, const std::string& title);

// The state of one import. Pages go into the program's ObjectStore.
class RtfImport {
public:
    RtfImport(RtfImportOptions options, RtfImportReport* report, RtfImportHost* host);

    // The page count when the import was prepared (the dialog's FormShow).
    void SetFirstPageIndex(int32_t first) { firstPageIndex_ = first; }
    int32_t FirstPageIndex() const { return firstPageIndex_; }
    int32_t LastPageCreated() const { return lastPageCreated_; }
    int32_t PagesDone() const { return pagesDone_; }

    // Reads the file and stores its pages; every failure is shown here.
    void ImportRtfFile(const std::string& fileName, TRtfImportMode mode);
    // The same from any source (`fileName` names the plain pages).
    void ImportRtf(RtfSource& source, const std::string& fileName, TRtfImportMode mode);

    // The page the report's OK shows: the first appended page, or, when the import
    // appended none (it filled free slots), the last page it made.
    int32_t PageToShow() const;

    // Cancelled before the import: the page loops would end at once.
    void Cancel() { groupDepth_ = -1; }

private:
    struct FormatState {
        uint8_t Flags = 8; // 1 bold, 2 italic, 8 proportional font
        uint8_t SizeIndex = 2;
        ColorRef Color = 0;
        uint8_t Align = 0; // 0 left, 1 right, 2 centre
    };
    enum : uint8_t { Bold = 1, Italic = 2, Proportional = 8 };
    static constexpr int FormatStackSize = 1001;

    bool CheckHeader();
    void ReadFontTable();
    void SkipHeaderGroups();
    void RunPageLoop(TRtfImportMode mode);
    void StartPage();
    void StorePage(int32_t page);
    void CountPage();
    void ImportHelpTopic();
    void ImportPlainPage();
    void StoreKeywords(int32_t page);

    int HandleRtfToken(int c, bool& pageContinues);
    int GroupStep(int c);
    void PushFormatState();
    void PopFormatState();
    void EmitStateDifferences(const FormatState& left, const FormatState& restored);

    int ReadHelpFootnote(int c);
    int ResolveLinkTarget(int c);
    void BeginLink(uint8_t state);
    void DropPendingLink();
    void TakeFootnoteMark();

    void ApplyRtfFont(long n);
    void ApplyRtfFontSize(long n);
    void ApplyRtfColor(long n);
    void SetRtfAlignment(uint8_t a);
    void WriteFixedStart();
    void WriteFixedEnd();

    // Writes markup. Body text keeps room at the end of the page buffer for what
    // ends a page, so a long page still gets its closing links.
    bool Out(std::string_view s);
    bool OutTail(std::string_view s);
    void OutText(int c);
    void OutByte(int byte, std::string_view pair);
    void FlushPendingParagraph();

    int32_t FindPageByTitle(const std::string& title) const;
    int32_t NewPage(uint8_t kind, const std::string& title, uint8_t status);

    RtfImportOptions options_;
    RtfImportReport* report_;
    RtfImportHost* host_;
    RtfReader* reader_ = nullptr;
    TRtfImportMode mode_ = HelpSourceImport;
    std::string fileName_;

    std::string page_;
    bool pageOverflow_ = false;
    bool textOnPage_ = false;
    size_t lastText_ = std::string::npos; // where the last text character went
    bool keepBlank_ = false;
    bool paragraphPending_ = false;
    int unicodeFallback_ = 1; // \uc: stand-ins after each \u character
    int fallbackLeft_ = 0;
    bool stackFullShown_ = false;
    bool stackEmptyShown_ = false;

    std::vector<bool> fixedFontFlags_;
    FormatState state_;
    std::array<FormatState, FormatStackSize> stack_{};
    int stackTop_ = -1;
    int32_t groupDepth_ = 0;

    std::string pageId_;
    char footnoteMark_ = 0;
    std::vector<std::string> keywords_;
    uint8_t linkState_ = 0; // 0 none, 1 jump link, 2 popup link
    size_t linkPos_ = 0;

    int32_t pagesDone_ = 0;
    int32_t firstPageIndex_ = 0;
    int32_t lastPageCreated_ = 0;
    int32_t previousPlainPage_ = -1;
    int32_t nextPlainPage_ = -1;
};

} // namespace tavo
