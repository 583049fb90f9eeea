// The floating frame dialog without its widgets.
#include "app/logic/FloatingFrame.h"

#include "app/logic/AppMessages.h"
#include "document/FloatingFrames.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace tavo {

// Carries a floating frame between its record and the text the dialog edits. Open fills the form,
// either with defaults or from the record at FloatIndex; Ok checks the chosen page, finds or takes
// a record and has WriteRecord fill it. FloatIndex and CallingPage are shared by both: for a new
// frame CallingPage must be set before Ok, while Open takes it from a stored frame.
const char* const NotAFrameMessage = "Errore! Questo non \xE8 un frame!";
const char* const ChooseAnotherPageMessage =
    "Occorre scegliere una pagina di testo, diversa\rda quella chiamante.\rSe non ne esistono, "
    "occorre crearne una nuova.";
const char* const FrameShowsItselfMessage = "Il frame mostra una pagina che lo contiene!";

namespace {

// The whole text as a decimal number (blanks around it allowed), else nothing.
std::optional<int> ReadNumber(const std::string& text) {
    // Blanks are trimmed by hand because from_chars does not skip them. " 50 " gives 50, while
    // "50px" stops short of `end` and gives nothing.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const auto last = text.find_last_not_of(' ');
    int value = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// A value of the form: unreadable gives the default, a readable one stays in the range
// its field holds.
int FieldValue(const std::string& text, int fallback, int low, int high) {
    // With the size limits, "5" becomes 10 and "9999" becomes 2000, but "abc" gives 100. A number
    // too large for an int counts as unreadable, so it also gives the default and not the upper
    // limit.
    const std::optional<int> v = ReadNumber(text);
    return v ? std::clamp(*v, low, high) : fallback;
}

} // namespace

bool FloatingFrame::Open(FloatingFrameForm& form) {
    form = FloatingFrameForm{};
    if (FloatIndex < 0) {
        form.shownPage = ObjectStore.Count(testoHtml) > 0 ? 0 : -1;
        return true;
    }
    // Has comes first so that the record is fetched for an index known to exist.
    if (!ObjectStore.Has(inputStat, FloatIndex) ||
        ObjectStore.FormField(FloatIndex).Subtype != TFormFieldRecord::FloatingFrame) {
        ShowInfo(NotAFrameMessage);
        return false;
    }
    TFormFieldRecord& r = ObjectStore.FormField(FloatIndex);
    form.percent = r.FrameSizesPercent() != 0;
    form.commandsMain = r.FrameLinksStay() == 0;
    form.width = std::to_string(r.FrameWidth());
    form.height = std::to_string(r.FrameHeight());
    form.marginHeight = std::to_string(r.FrameMarginHeight());
    form.marginWidth = std::to_string(r.FrameMarginWidth());
    form.scroll = r.FrameScrolling() ? 1 : 0;
    form.border = static_cast<ColorRef>(r.FrameBorderColor());
    form.shownPage = r.FramePageShown();
    CallingPage = r.FrameCallingPage();
    return true;
}

void FloatingFrame::WriteRecord(TFormFieldRecord& r, const FloatingFrameForm& form,
                                int32_t callingPage) {
    r.Subtype = TFormFieldRecord::FloatingFrame;
    r.FrameLinksStay() = form.commandsMain ? 0 : 1;
    r.FrameSizesPercent() = form.percent ? 1 : 0;
    // The clamp to 10-2000 comes before the cast, so the value fits an int16_t; the margins stop
    // at 40 and fit a byte.
    r.SetFrameWidth(static_cast<int16_t>(FieldValue(form.width, DefaultSize, MinSize, MaxSize)));
    r.SetFrameHeight(static_cast<int16_t>(FieldValue(form.height, DefaultSize, MinSize, MaxSize)));
    r.FrameMarginHeight() =
        static_cast<uint8_t>(FieldValue(form.marginHeight, DefaultMargin, 0, MaxMargin));
    r.FrameMarginWidth() =
        static_cast<uint8_t>(FieldValue(form.marginWidth, DefaultMargin, 0, MaxMargin));
    r.SetFramePageShown(form.shownPage);
    r.FrameScrolling() = form.scroll == 1 ? 1 : 0;
    r.SetFrameCallingPage(callingPage);
    r.SetFrameBorderColor(static_cast<int32_t>(form.border));
    // The byte after the shown page and the 60 bytes at 117 are cleared.
    r.Body[112 - 97] = 0;
    // Body begins at record offset 97, hence the subtraction: offsets 117 to 176 are Body[20] to
    // Body[79].
    std::fill(r.Body.begin() + (117 - 97), r.Body.begin() + (177 - 97), uint8_t{0});
}

FloatingFrame::Outcome FloatingFrame::Ok(const FloatingFrameForm& form) {
    if (!ObjectStore.Has(testoHtml, form.shownPage) || form.shownPage == CallingPage) {
        ShowInfo(ChooseAnotherPageMessage);
        return Outcome::NoPage;
    }
    // A page shown inside itself would be laid out without end.
    if (FloatingFrameContainsItself(FloatIndex, CallingPage, form.shownPage)) {
        ShowInfo(FrameShowsItselfMessage);
        return Outcome::ShowsItself;
    }
    int32_t index = FloatIndex;
    // A slot is taken after the page checks, so a refused choice uses up no record.
    if (index < 0) {
        try {
            index = AllocObjectSlot(inputStat);
        } catch (const ECreazioneTab&) {
            ShowInfo(CreationLimitMessage);
            return Outcome::NoRecord;
        }
    } else if (!ObjectStore.Has(inputStat, index)) {
        ShowInfo(NotAFrameMessage);
        return Outcome::NoRecord;
    }
    WriteRecord(ObjectStore.FormField(index), form, CallingPage);
    // Keeping the index makes a second Ok rewrite this record instead of taking another.
    FloatIndex = index;
    FloatRef = MakeObjectRef(inputStat, static_cast<uint32_t>(index));
    return Outcome::Stored;
}

} // namespace tavo
