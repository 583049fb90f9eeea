// The search for the pages that use an object, opened from the main window's button:
// the pages found, the one chosen shown by the main window, a keyword, no match.
#include "app/TFCercaPag.h"

#include "app/ProgramMode.h"
#include "app/TfPrinc.h"
#include "document/view/TKVEdit.h"
#include "document/view/TKVPreview.h"
#include "platform/Text.h"
#include "tests/app/AppFixture.h"

#include "ModalDriver.h"
#include "MouseAtPlace.h"
#include "Screenshots.h"
#include "WidgetActions.h"

#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace tavo::test {
namespace {

// Checks the page search from the main window's button to the page shown afterwards. Open builds a
// small document whose links and keyword are known, so the expected result lists can be read off
// it. Each test queues its steps in a ModalDriver before clicking the button, because the click
// returns only once the dialog has closed. What the main window shows is therefore checked after
// the click, and the dialog's own lists and previews inside the queued step.
class UsageSearchTest : public AppTest {
protected:
    // Six pages; page 3 is linked from pages 0, 2 and 5, keyword 0 stands on page 4.
    TfPrinc& Open() {
        TfPrinc& w = Start();
        QTest::qWait(300);
        const char* titles[] = {"Copertina", "Uno", "Due", "Tre", "Quattro", "Cinque"};
        ObjectStore.Page(0).Title.assign(titles[0]);
        for (int i = 1; i < 6; ++i) {
            // The new slots have to come back as 1 to 5: the loop below, the link to page 3 and
            // the keyword's page all use those numbers directly.
            const int32_t p = AllocObjectSlot(testoHtml);
            ObjectStore.Page(p).Status = 0;
            ObjectStore.Page(p).Title.assign(titles[i]);
        }
        const std::string link = MakeObjectTag(MakeObjectRef(testoHtml, 3)) + "alla tre<%>";
        for (int p = 0; p < 6; ++p) {
            const bool links = p == 0 || p == 2 || p == 5;
            const std::string text =
                std::string("Pagina ") + titles[p] + " " + (links ? link : "") + "<BR>";
            // Adding '\0' to a std::string appends it as a counted character, so the stored text
            // includes its terminating zero.
            ObjectStore.Page(p).SetStoredText(text + '\0');
        }
        const int32_t k = AllocObjectSlot(keyword);
        ObjectStore.Keyword(k).Keyword.assign("storia");
        ObjectStore.Page(4).Keywords[0] = k;
        // The page on show at the start is not stored over the text just given to it.
        w.ShowPage(3, true, false, true);
        return w;
    }
};

TEST_F(UsageSearchTest, PagesLinkingToTheShownPageAndTheChosenOneShown) {
    TfPrinc& w = Open();
    ModalDriver driver;
    driver.Then([](QWidget* modal) {
        auto* d = qobject_cast<TFCercaPag*>(modal);
        ASSERT_TRUE(d);
        EXPECT_EQ(FromQString(d->windowTitle()), "Cerca tutte le pagine che...");
        EXPECT_EQ(d->LTipoOgg->currentIndex(), 0);
        EXPECT_EQ(d->LNomeOgg->currentRow(), 3) << "the page on show";
        EXPECT_TRUE(d->BEditPP->isVisible());
        EXPECT_FALSE(d->PRicerca->isVisible());
        ClickAt(d->BCerca);
        EXPECT_EQ(Items(d->ListaPag), (std::vector<std::string>{"Copertina", "Due", "Cinque"}));
        // FoundPages runs parallel to the rows of ListaPag: row 1, "Due", stands for page 2, so a
        // row number is not a page number.
        EXPECT_EQ(d->FoundPages, (std::vector<int32_t>{0, 2, 5}));
        EXPECT_FALSE(d->PRicerca->isVisible());
        EXPECT_EQ(d->Gauge1->value(), 100);
        ASSERT_TRUE(d->KVPreview2->isVisible());
        ASSERT_TRUE(d->KVPreview2->Editor());
        // The first page found is previewed without a click on the list.
        EXPECT_EQ(d->KVPreview2->Editor()->Engine().Spec.Page, 0);
        ClickRow(d->ListaPag, 1);
        EXPECT_EQ(d->KVPreview2->Editor()->Engine().Spec.Page, 2);
        SaveScreenshot(*d, "TFCercaPag_pages_found");
        // Closes the dialog on the row chosen last, so the main window has to go to page 2, not to
        // page 0, the first one found.
        ClickAt(d->Beditor);
    });
    // A failed ASSERT inside the queued step leaves only that step; this wrapper makes it end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(ClickAtItsPlace(w.BCercaOgg));
    EXPECT_EQ(CurrentPage, 2);
    ASSERT_TRUE(w.PageView);
    EXPECT_EQ(w.PageView->Engine().Spec.Page, 2);
    EXPECT_EQ(w.PageHistory.size(), 3u) << "the jump is in the history";
}

TEST_F(UsageSearchTest, KeywordPagesNoMatchAndClosing) {
    TfPrinc& w = Open();
    ModalDriver driver;
    driver.Then([](QWidget* modal) {
        auto* d = qobject_cast<TFCercaPag*>(modal);
        ASSERT_TRUE(d);
        // The kind chosen with the keyboard: keywords.
        d->LTipoOgg->setFocus();
        // From entry 0 four presses reach entry 4, the keywords; the single press further down
        // goes on to entry 5, the pictures.
        for (int i = 0; i < 4; ++i) QTest::keyClick(d->LTipoOgg, Qt::Key_Down);
        EXPECT_EQ(d->SearchKind, keyword);
        EXPECT_EQ(Items(d->LNomeOgg), (std::vector<std::string>{"storia"}));
        EXPECT_FALSE(d->BEditPP->isVisible());
        EXPECT_FALSE(d->KVPreview1->isVisible());
        ClickAt(d->BCerca);
        EXPECT_EQ(Items(d->ListaPag), (std::vector<std::string>{"Quattro"}));

        // Pictures: there are none, so nothing is found and the note shows.
        QTest::keyClick(d->LTipoOgg, Qt::Key_Down);
        EXPECT_EQ(d->SearchKind, immagine);
        ClickAt(d->BCerca);
        // The list still held "Quattro" from the keyword search, so a search without matches must
        // also clear the earlier result.
        EXPECT_TRUE(Items(d->ListaPag).empty());
        EXPECT_FALSE(d->KVPreview2->isVisible());
        EXPECT_TRUE(d->Panel1->isVisible());
        SaveScreenshot(*d, "TFCercaPag_nothing_found");
        ClickAt(d->BChiudi);
    });
    // Kept from before the dialog opens: the same pointer afterwards shows that closing with
    // BChiudi neither changed nor rebuilt the page's editor.
    TKVEdit* shown = w.PageView;
    ASSERT_NO_FATAL_FAILURE(ClickAtItsPlace(w.BCercaOgg));
    EXPECT_EQ(CurrentPage, 3);
    EXPECT_EQ(w.PageView, shown);
    EXPECT_EQ(ActiveEditor, shown) << "the page's editor has the keys again";
}

TEST_F(UsageSearchTest, TheChosenPageItselfCanBeShown) {
    TfPrinc& w = Open();
    ModalDriver driver;
    driver.Then([](QWidget* modal) {
        auto* d = qobject_cast<TFCercaPag*>(modal);
        ASSERT_TRUE(d);
        // No search is run here. Row 1 of the object list is page 1, and BEditPP goes to that page
        // itself, not to one that links to it.
        ClickRow(d->LNomeOgg, 1);
        EXPECT_EQ(FromQString(d->Etitolo->text()), "Uno");
        ClickAt(d->BEditPP);
    });
    ASSERT_NO_FATAL_FAILURE(ClickAtItsPlace(w.BCercaOgg));
    // Open left page 3 on show, so 1 can only come from the jump.
    EXPECT_EQ(CurrentPage, 1);
}

} // namespace
} // namespace tavo::test
