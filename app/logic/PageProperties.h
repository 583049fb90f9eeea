// The page properties dialog without its widgets: the work copy of a page record, its
// type with the frame set of a multitext page, background and colours, OK and Cancel.
#pragma once

#include "document/CommonServices.h"
#include "document/Records.h"

#include <cstdint>
#include <map>
#include <set>
#include <string_view>

namespace tavo {

// "Sei sicuro di voler cancellare\ril multitesto?"
extern const char* const DeleteFrameSetQuestion;

// The frame-set designer as this dialog opens it.
class FrameSetDesigner {
public:
    virtual ~FrameSetDesigner() = default;
    // Opens the designer on frame set `index` (-1: a new one) of page `basePage`. True
    // after OK; `workIndex` is then the frame set's index, -1 when the designer deleted
    // it. A frame set changed on OK gets a new record value in the store: the designer
    // never changes the frame tree that the record held before in place.
    virtual bool Design(int32_t index, int32_t basePage, int32_t& workIndex) = 0;
};

// The main window's frame-set command on page `pageIndex`: the page is a frame-set base
// while the designer is open on its frame set (a new one when it has none). After OK it
// holds the frame set the designer gives back; a page left without one keeps the type it
// had, a base becoming a normal page. True after OK.
bool DesignPageFrameSet(TPageRecord& page, int32_t pageIndex, FrameSetDesigner& designer);

// The choices of the page type group, in its order.
enum PageTypeChoice : int { NormalPageChoice = 0, PopupChoice = 1, MultitextChoice = 2 };
// The choices of the background group.
enum BackgroundChoice : int { NoBackgroundPicture = 0, BackgroundPicture = 1 };
// The colour buttons.
enum class PageColour { Text, Link, Visited, Background };

class PageProperties {
public:
    explicit PageProperties(FrameSetDesigner& designer) : designer_(designer) {}

    // The dialog edits a private copy of `record`, page `index` of the store (-1 while
    // the page is being made); OK copies it back.
    void SetPageRecord(TPageRecord& record, int32_t index);

    // What the form shows when it opens. A free page counts as a normal one.
    PageTypeChoice ShownType() const;
    BackgroundChoice ShownBackground() const {
        return WorkPage.Background >= 0 ? BackgroundPicture : NoBackgroundPicture;
    }
    // The picture the background list selects: the background, else the first.
    int32_t ShownPicture() const { return WorkPage.Background >= 0 ? WorkPage.Background : 0; }

    // While false, a type chosen is taken without opening the designer (the form sets
    // its own choice while it opens).
    bool TypeReady = false;

    // A type chosen in the group. Returns the choice the group must show afterwards.
    // Leaving a multitext page asks before its frame set goes; it goes only on OK.
    PageTypeChoice ChooseType(PageTypeChoice choice);
    // "Proprietà multitesto...": the designer on the page's frame set. Returns the
    // type choice to show (a frame set the designer deleted leaves a normal page).
    PageTypeChoice EditFrameSet();

    void SetTitle(std::string_view text) { WorkPage.Title.assign(text); }
    void SetColour(PageColour which, ColorRef colour);
    ColorRef Colour(PageColour which) const;
    // The background group or the list changed; `selected` is the list's picture (-1 none).
    void UpdateBackground(BackgroundChoice choice, int32_t selected);

    // OK: the background from the choice and list, frame sets dropped on the way
    // deleted, the work copy into the caller's record.
    void Ok(BackgroundChoice choice, int32_t selected);
    // Cancel: the caller's record as it was, and so the store: frame sets made while
    // the dialog was open deleted, those changed or deleted given back.
    void Cancel();

    TPageRecord WorkPage;
    int32_t PageIndex = -1;

private:
    // Whether `index` names a frame set record of the store.
    static bool IsFrameSet(int32_t index);
    // Runs the designer on `index` (-1 new), keeping what Cancel needs to undo it.
    bool RunDesigner(int32_t index, int32_t& workIndex);
    void DeleteFrameSet(int32_t index);

    FrameSetDesigner& designer_;
    TPageRecord* PageRecordRef = nullptr;
    std::set<int32_t> created_;                  // made by the designer while open
    std::set<int32_t> dropped_;                  // to delete on OK
    std::map<int32_t, TMultitextRecord> before_; // as the store held them at the start
};

} // namespace tavo
