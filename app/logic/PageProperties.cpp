// The page properties dialog without its widgets.
#include "app/logic/PageProperties.h"

#include "document/Messages.h"
#include "document/ObjectStore.h"

namespace tavo {

const char* const DeleteFrameSetQuestion = "Sei sicuro di voler cancellare\ril multitesto?";

void PageProperties::SetPageRecord(TPageRecord& record, int32_t index) {
    PageRecordRef = &record;
    WorkPage = record;
    // A page being made holds the free mark until the dialog gives it its type.
    if (WorkPage.Status > 2) WorkPage.Status = 0;
    PageIndex = index;
    created_.clear();
    dropped_.clear();
    before_.clear();
}

PageTypeChoice PageProperties::ShownType() const {
    switch (WorkPage.Status) {
    case 1: return PopupChoice;
    case 2: return MultitextChoice;
    default: return NormalPageChoice;
    }
}

bool PageProperties::IsFrameSet(int32_t index) { return ObjectStore.Has(mappaFrame, index); }

bool DesignPageFrameSet(TPageRecord& page, int32_t pageIndex, FrameSetDesigner& designer) {
    const uint8_t before = page.Status;
    page.Status = 2;
    // An index past the stored frame sets opens a new one, as the page dialog does.
    const int32_t index = ObjectStore.Has(mappaFrame, page.Multitext) ? page.Multitext : -1;
    int32_t workIndex = index;
    const bool ok = designer.Design(index, pageIndex, workIndex);
    if (ok) page.Multitext = workIndex;
    else page.Status = before;
    if (page.Multitext < 0) page.Status = before == 2 ? 0 : before;
    return ok;
}

bool PageProperties::RunDesigner(int32_t index, int32_t& workIndex) {
    // The first time a stored frame set is opened, its record is kept as it was: the
    // designer stores its work on its own OK, and Cancel here must give it back.
    if (index >= 0 && !created_.count(index) && !before_.count(index))
        before_.emplace(index, ObjectStore.Multitext(index));
    workIndex = index;
    if (!designer_.Design(index, PageIndex, workIndex)) return false;
    if (index < 0 && workIndex >= 0) created_.insert(workIndex);
    return true;
}

PageTypeChoice PageProperties::ChooseType(PageTypeChoice choice) {
    if (choice == ShownType()) return choice;
    if (choice == MultitextChoice) {
        WorkPage.Status = 2;
        if (!TypeReady) return MultitextChoice;
        const int32_t index = IsFrameSet(WorkPage.Multitext) ? WorkPage.Multitext : -1;
        int32_t workIndex = -1;
        if (RunDesigner(index, workIndex)) WorkPage.Multitext = workIndex;
        else workIndex = -1;
        if (workIndex < 0) {
            WorkPage.Status = 0;
            return NormalPageChoice;
        }
        return MultitextChoice;
    }
    if (!IsFrameSet(WorkPage.Multitext)) {
        WorkPage.Multitext = -1;
    } else {
        if (AskYesNo(DeleteFrameSetQuestion) != IDYES) {
            WorkPage.Status = 2;
            return MultitextChoice;
        }
        // Deleted on OK only: until then Cancel leaves the page and its frame set whole.
        dropped_.insert(WorkPage.Multitext);
        WorkPage.Multitext = -1;
    }
    WorkPage.Status = static_cast<uint8_t>(choice);
    return choice;
}

PageTypeChoice PageProperties::EditFrameSet() {
    if (WorkPage.Multitext < 0 || !IsFrameSet(WorkPage.Multitext)) return ShownType();
    int32_t workIndex = WorkPage.Multitext;
    if (RunDesigner(WorkPage.Multitext, workIndex)) {
        // The designer's OK may have deleted the frame set: the page must not keep
        // pointing at a free record that a later frame set takes.
        WorkPage.Multitext = workIndex;
        if (workIndex < 0 && WorkPage.Status == 2) WorkPage.Status = 0;
    }
    return ShownType();
}

void PageProperties::SetColour(PageColour which, ColorRef colour) {
    const auto value = static_cast<int32_t>(colour);
    switch (which) {
    case PageColour::Text: WorkPage.TextColor = value; break;
    case PageColour::Link: WorkPage.LinkColor = value; break;
    case PageColour::Visited: WorkPage.VisitedColor = value; break;
    case PageColour::Background: WorkPage.BackColor = value; break;
    }
}

ColorRef PageProperties::Colour(PageColour which) const {
    switch (which) {
    case PageColour::Text: return static_cast<ColorRef>(WorkPage.TextColor);
    case PageColour::Link: return static_cast<ColorRef>(WorkPage.LinkColor);
    case PageColour::Visited: return static_cast<ColorRef>(WorkPage.VisitedColor);
    case PageColour::Background: break;
    }
    return static_cast<ColorRef>(WorkPage.BackColor);
}

void PageProperties::UpdateBackground(BackgroundChoice choice, int32_t selected) {
    if (choice == NoBackgroundPicture) WorkPage.Background = -1;
    else if (selected >= 0) WorkPage.Background = selected;
}

void PageProperties::DeleteFrameSet(int32_t index) {
    if (!IsFrameSet(index)) return;
    ResetObjectRecord(mappaFrame, ObjectStore.Multitext(index), index);
}

void PageProperties::Ok(BackgroundChoice choice, int32_t selected) {
    WorkPage.Background = choice == BackgroundPicture ? selected : -1;
    // Frame sets left behind on the way: the one the page gave up, and those made
    // and given up again while the dialog was open.
    std::set<int32_t> drop = dropped_;
    drop.insert(created_.begin(), created_.end());
    for (int32_t index : drop)
        if (index != WorkPage.Multitext) DeleteFrameSet(index);
    if (PageRecordRef) *PageRecordRef = WorkPage;
    created_.clear();
    dropped_.clear();
    before_.clear();
}

void PageProperties::Cancel() {
    for (int32_t index : created_) DeleteFrameSet(index);
    // After those: a slot the designer freed and then gave to a new frame set is the
    // old frame set's again.
    for (auto& [index, record] : before_)
        if (IsFrameSet(index)) ObjectStore.Multitext(index) = record;
    created_.clear();
    dropped_.clear();
    before_.clear();
}

} // namespace tavo
