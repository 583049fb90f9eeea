// The main window's ways of working: editor mode, reader view, writing and navigation, web
// browsing.
#include "app/MainMenus.h"
#include "app/ProgramMode.h"
#include "app/TFNewLink.h"
#include "app/TfEditt.h"
#include "app/TfKeyy.h"
#include "app/TfPrinc.h"

#include "app/MainWindowServices.h"
#include "app/Tfinp.h"

#include "convert/UrlResolve.h"
#include "document/LayoutObjectHost.h"
#include "document/Messages.h"
#include "document/PageSearch.h"
#include "platform/Text.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <vector>

namespace tavo {

namespace {

// The scroll positions the reader/editor toggle keeps: 500 editors' worth, as many as
// the toggle's work buffer held; editors beyond them start at the top. Each is kept
// whole, as a page can be taller than a 16-bit position reaches.
constexpr size_t KeptScrollPositions = 500;

} // namespace

// Both values bring back Plettore and hide Pbrowse, so a caller that wants the browsing bar must
// swap the two panels after this call, as OpenWebPage does.
void TfPrinc::ShowEditingControls(bool visible) {
    BModoEdit->setChecked(visible);
    ShowModeMenus(*this, visible);
    PAvInd->setVisible(visible);
    BVisSorg->setVisible(visible);
    Plettore->setVisible(true);
    Pbrowse->setVisible(false);
}

// Does nothing while the Modolettore1 item is hidden. Only the mode, menus and panels change here;
// writing mode and the new layout follow when TimPalette fires.
void TfPrinc::EnterEditorMode() {
    if (!Modolettore1->isVisible()) return;
    if (fEditt) {
        fEditt->show();
        fEditt->raise();
        fEditt->LeaveEditorOnClose = 1;
    }
    ProgramMode = EditorMode;
    Modolettore1->setText(ToQString("Modo &lettore"));
    ShowEditingControls(true);
    BBrowseOn->setVisible(true);
    raise();
    TimPalette->start();
}

// Second half of EnterEditorMode. While timers are held it rearms itself and tries again later;
// otherwise it stops the timer, so the work is done once for each entry into editor mode.
void TfPrinc::TimPaletteTimer() {
    if (TimersHeld()) {
        TimPalette->start();
        return;
    }
    TimPalette->stop();
    ResizePageView();
    EnterWritingMode();
    FormResize();
    if (!paletteTicked_) {
        paletteTicked_ = true;
        Panel1->hide();
        Panel1->show();
        Edit1->setFocus(); // hiding the page area took it away
    }
}

// Leaves ProgramMode alone: Modolettore1Click sets it before the call, OpenWebPage after it. The
// closing EnterNavigationMode hands the editors whichever mode is in force at that moment.
void TfPrinc::EnterReaderView() {
    if (fEditt && fEditt->isVisible()) {
        // Cleared before close(), since EnterEditorMode sets it for closes that do not come from
        // here.
        fEditt->LeaveEditorOnClose = 0;
        fEditt->close();
    }
    if (FNewLink.Made()) FNewLink->close();
    if (fKeyy.Made()) fKeyy->close();
    Modolettore1->setText(ToQString("Modo &editor"));
    // F3 outside editor mode only searches, so a replacement set while editing
    // must not survive into the reader's view.
    ReplacementText.assign("");
    ShowEditingControls(false);
    ResizePageView();
    FormResize();
    EnterNavigationMode();
}

// Refuses, with the buttons untouched, outside editor mode or without a page view. The false
// result lets BModoTestoClick put the buttons back.
bool TfPrinc::EnterWritingMode() {
    if (ProgramMode != EditorMode || !PageView) return false;
    BModoTesto->setChecked(true);
    BModoLink->setChecked(false);
    WritingMode = 1;
    PageView->SetModeRecursive(ProgramMode, 1);
    PageView->update();
    for (TKVEdit* e : PageView->findChildren<TKVEdit*>()) e->PaintBox()->update();
    PageView->PaintBox()->update();
    return true;
}

bool TfPrinc::EnterNavigationMode() {
    if (!PageView) return false;
    BModoLink->setChecked(true);
    BModoTesto->setChecked(false);
    WritingMode = 0;
    PageView->SetModeRecursive(ProgramMode, 0);
    for (TKVEdit* e : PageView->findChildren<TKVEdit*>()) e->PaintBox()->update();
    PageView->PaintBox()->update();
    return true;
}

void TfPrinc::BModoTestoClick() {
    if (!EnterWritingMode()) {
        BModoLink->setChecked(true);
        BModoTesto->setChecked(false);
    }
}

void TfPrinc::BModoLinkClick() {
    if (!EnterNavigationMode()) {
        BModoTesto->setChecked(true);
        BModoLink->setChecked(false);
    }
}

// Toggles between reader and editor, and is also the way out of web browsing. Scroll positions are
// taken first, because the switch may lay the page out again or show another one.
void TfPrinc::Modolettore1Click() {
    std::vector<int32_t> positions;
    int32_t keptPage = -2;
    if (PageView) {
        keptPage = CurrentPage;
        int index = 0;
        PageView->SaveScrollPositions(positions, index);
        if (positions.size() > KeptScrollPositions) positions.resize(KeptScrollPositions);
    }
    switch (ProgramMode) {
    case WebBrowsing:
        Services().ReleaseBrowseObjects();
        BrowseUrl.clear();
        // The earlier page is shown while ProgramMode is still WebBrowsing; the mode saved by
        // OpenWebPage returns only afterwards and decides which view is entered.
        ShowPage(PageBeforeBrowse, false, false, false);
        ProgramMode = ModeBeforeBrowse;
        if (ProgramMode == EditorMode) EnterEditorMode();
        else EnterReaderView();
        BBrowseOn->setChecked(false);
        BBrowseOn->update();
        break;
    case ReaderView: EnterEditorMode(); break;
    case EditorMode:
        ProgramMode = ReaderView;
        EnterReaderView();
        break;
    case ReaderProgram: EnterReaderView(); break;
    }
    BrowseUrl.clear();
    // The positions belong to the editors of the page they were read from, so they are dropped if
    // the switch ended on a different page.
    if (keptPage == CurrentPage && PageView) {
        int index = 0;
        PageView->RestoreScrollPositions(positions, index);
    }
}

// While browsing, it adds BrowseUrl to the history and replaces the page. From any other mode it
// first saves the page and mode to return to, which must happen before EnterReaderView and the
// change of ProgramMode.
void TfPrinc::OpenWebPage(const std::string* html) {
    Eurl->setText(ToQString(BrowseUrl));
    Eurl->setCursorPosition(0); // a long address shows its start
    Eurl->repaint();
    if (ProgramMode == WebBrowsing) {
        UrlHistory.push_back(BrowseUrl);
        Services().ReleaseBrowseObjects();
        const int32_t page = Services().LoadBrowsePage(html);
        // A failed load steps back through the history: with A, B and a failing C, the list is cut
        // to A and B is opened again. Each further failure shortens the list by one, so the
        // retries end by leaving web browsing.
        if (page < 0) BPrecedModoBrowseClick();
        else ShowPage(page, false, false, true);
        return;
    }
    PageBeforeBrowse = CurrentPage;
    ModeBeforeBrowse = ProgramMode;
    EnterReaderView();
    ProgramMode = WebBrowsing;
    UrlHistory.clear();
    ResourceMap.clear();
    Plettore->hide();
    Pbrowse->show();
    if (!BBrowseOn->isChecked()) BBrowseOn->setChecked(true);
    UrlHistory.push_back(BrowseUrl);
    ForgetBrowseBase();
    const int32_t page = Services().LoadBrowsePage(html);
    if (page < 0) {
        const std::string typed = FromQString(Eurl->text());
        // The history holds just the failed address here, so this call leaves web browsing instead
        // of opening an earlier page.
        BPrecedModoBrowseClick();
        ShowInfo("Non riesco a interpretare: " + typed);
        return;
    }
    ShowPage(page, false, true, true);
}

// The button's new state tells the direction: unchecked means browsing was just switched off.
// Cancelling the address dialog unchecks it again.
void TfPrinc::BBrowseOnClick() {
    if (!BBrowseOn->isChecked()) {
        Modolettore1Click();
        return;
    }
    const std::optional<std::string> address = Services().RunHtmlAddressDialog();
    if (!address) {
        BBrowseOn->setChecked(false);
        return;
    }
    BrowseUrl = address->substr(0, 255);
    if (BrowseUrl.rfind("http://", 0) == 0) EnsureHostSlash(BrowseUrl, 255);
    OpenWebPage();
}

void TfPrinc::BPrecedModoBrowseClick() {
    if (UrlHistory.size() < 2) {
        Modolettore1Click();
        return;
    }
    // OpenWebPage appends the address it opens, so the target is removed along with the current
    // entry: A, B, C becomes A, and B is then added back.
    BrowseUrl = UrlHistory[UrlHistory.size() - 2];
    UrlHistory.resize(UrlHistory.size() - 2);
    OpenWebPage();
}

void TfPrinc::BImportHTMLPageClick() {
    if (ModeBeforeBrowse == ReaderProgram) return;
    // The page and what it made are the document's now: no later release may take them.
    LoadedObjectList.clear();
    Pbrowse->hide();
    BrowseUrl.clear();
    PushHistory();
    // Sets ProgramMode to EditorMode directly, without going through Modolettore1Click, which
    // would release the page's objects and return to the page shown before browsing.
    EnterEditorMode();
    BBrowseOn->setChecked(false);
    BBrowseOn->update();
}

// Only Return opens the address, cut to 255 characters like one from the dialog. During browsing
// it joins the existing history.
void TfPrinc::EurlKeyPress(char key) {
    if (key != '\r') return;
    BrowseUrl = FromQString(Eurl->text()).substr(0, 255);
    ForgetBrowseBase();
    OpenWebPage();
}

} // namespace tavo
