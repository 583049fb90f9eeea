// The object preview panel: its list, its page editor with the history behind the back
// button, links followed inside it, and pictures drawn stretched or not.
#include "RecordingEditorApplication.h"
#include "ScriptedMessageSink.h"
#include "TempDir.h"

#include "document/EditorEngine.h"
#include "document/ObjectStore.h"
#include "document/Records.h"
#include "document/TextInsertion.h"
#include "document/view/TKVEdit.h"
#include "document/view/TKVPreview.h"
#include "platform/PictureFile.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tavo {
namespace {

// Drives the preview panel without a dialog around it. The fixture supplies the button, list and
// label; FillObjectList then chooses the kind of object and fills the list, after which GoToObject
// or ShowObject displays one entry. Pages open in an editor belonging to the panel and are
// remembered in a history that the back button walks, while pictures are painted into an image for
// pixel checks. Everything goes through the global ObjectStore, so each test starts and ends with
// it empty. Magenta is a colour no test expects, so it betrays pixels left unpainted.
constexpr QRgb Magenta = 0xFFFF00FF;

class TKVPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The picture loader is global; the previous one is kept so that TearDown can put it back.
        previousLoader = SetPictureLoader(&loader);
        // Needed for each test, since TearDown frees the arrays. A failure here keeps the test
        // body from running.
        ASSERT_TRUE(ObjectStore.HasArrays() || ObjectStore.AllocateArrays());
        ResetDocument();
        PaintEnabled = 1;
        preview = std::make_unique<TKVPreview>(app.application);
        preview->resize(300, 200);
        // The three controls are children of the preview and die with it, so these plain pointers
        // are not valid after preview.reset().
        back = new QToolButton(preview.get());
        list = new QListWidget(preview.get());
        count = new QLabel(preview.get());
        preview->SetBackButton(back);
        preview->SetListaOggetti(list);
        preview->SetLabelNumOggetti(count);
    }
    void TearDown() override {
        // The preview goes first, while the records and the loader it works with still exist. The
        // loader is replaced last, before the fixture's own one is destroyed.
        preview.reset();
        ResetDocument();
        ObjectStore.FreeArrays();
        SetPictureLoader(previousLoader);
    }
    // Returns the slot. Numbering starts at 0 after the reset, so the first page made in a test is
    // page 0. The zero added to the markup is the terminator that stored text carries.
    int32_t NewPage(const std::string& title, const std::string& markup = "testo<BR>") {
        const int32_t p = AllocObjectSlot(testoHtml);
        ObjectStore.Page(p).Status = 0;
        ObjectStore.Page(p).Title.assign(title);
        ObjectStore.Page(p).SetStoredText(markup + '\0');
        return p;
    }
    // Writes a real PNG file and a record pointing at it; by default the picture has no
    // transparent colour. The file name holds only the width, so a second picture of equal width
    // in the same test would overwrite the first one's file.
    int32_t NewPicture(int w, int h, int32_t transparent = -2) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(qRgb(0, 128, 0));
        const std::string path = (dir / ("p" + std::to_string(w) + ".png")).string();
        image.save(QString::fromStdString(path));
        const int32_t i = AllocObjectSlot(immagine);
        TImageRecord& r = ObjectStore.Image(i);
        r.Status = 1;
        r.Alias.assign("figura");
        r.Path.assign(path);
        r.Width = static_cast<int16_t>(w);
        r.Height = static_cast<int16_t>(h);
        r.Transparent = transparent;
        return i;
    }
    // What the paint box shows, painted over magenta.
    QImage PaintBoxImage() {
        QImage image(preview->PaintBox()->size(), QImage::Format_RGB32);
        image.fill(Magenta);
        QPainter p(&image);
        preview->PaintPreview(p);
        return image;
    }

    test::TempDir dir;
    test::ScriptedMessageSink sink;
    PictureFileLoader loader;
    PictureLoader* previousLoader = nullptr;
    test::RecordingEditorApplication app;
    std::unique_ptr<TKVPreview> preview;
    QToolButton* back = nullptr;
    QListWidget* list = nullptr;
    QLabel* count = nullptr;
};

TEST_F(TKVPreviewTest, APageIsShownInAReadOnlyEditorOfItsOwnThatBecomesTheActiveOne) {
    NewPage("uno");
    const int32_t two = NewPage("due", "<B>seconda</B> pagina<BR>");
    preview->FillObjectList(testoHtml);
    preview->GoToObject(two);
    TKVEdit* editor = preview->Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Engine().Spec.Page, two);
    EXPECT_EQ(editor->Engine().Setup.Mode, ModePreview);
    EXPECT_EQ(editor->Engine().Setup.Editing, 0);
    EXPECT_FALSE(editor->Engine().Setup.MainEditor);
    EXPECT_EQ(ActiveEditor, editor);
    // The editor takes the full 300 by 200 of the panel.
    EXPECT_EQ(editor->geometry(), QRect(0, 0, 300, 200));
    EXPECT_FALSE(preview->PaintBox()->isVisible());
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "due");
    EXPECT_EQ(count->text(), "2");
    EXPECT_FALSE(back->isHidden()) << "the back button belongs to pages";
}

// 35 pages in turn: the last 31 stay; back walks through them and stays on the oldest.
TEST_F(TKVPreviewTest, TheHistoryKeepsTheLast31PagesAndBackStopsAtTheOldest) {
    for (int i = 0; i < 35; ++i) NewPage("p" + std::to_string(i));
    preview->FillObjectList(testoHtml);
    for (int32_t i = 0; i < 35; ++i) preview->GoToObject(i);
    // HistoryTop is the index of the newest entry, so 31 entries give 30. Pushing 35 pages drops
    // the first four: entry 0 is page 4 and entry 30 is page 34.
    EXPECT_EQ(preview->HistoryTop(), 30);
    EXPECT_EQ(preview->HistoryEntry(0), 4);
    EXPECT_EQ(preview->HistoryEntry(30), 34);
    // Attached after the 35 visits, so it counts only the changes caused by the back button.
    QSignalSpy changes(preview.get(), &TKVPreview::OnChange);
    // Page 34 is showing, so the first click leads to 33; 30 clicks reach page 4.
    for (int32_t expected = 33; expected >= 4; --expected) {
        back->click();
        ASSERT_EQ(preview->CurrentIndex(), expected);
    }
    // One click more than there are entries to go back to: the oldest page is shown again.
    back->click();
    EXPECT_EQ(preview->CurrentIndex(), 4);
    EXPECT_EQ(preview->Editor()->Engine().Spec.Page, 4);
    EXPECT_EQ(list->currentRow(), 4) << "the list follows the preview";
    // The 30 steps and the final click on the oldest page each report a change.
    EXPECT_EQ(changes.count(), 31);
}

TEST_F(TKVPreviewTest, BackWithOneEntryShowsItAgainAndANegativeIndexIsNeverPushed) {
    NewPage("uno");
    const int32_t two = NewPage("due");
    preview->FillObjectList(testoHtml);
    preview->PushPreviewHistory(-1);
    // A top of -1 stands for an empty history.
    EXPECT_EQ(preview->HistoryTop(), -1) << "nothing written below the first entry";
    preview->GoToObject(two);
    preview->PushPreviewHistory(-7);
    // Page two sits alone at entry 0; the negative push neither moved the top nor replaced it.
    EXPECT_EQ(preview->HistoryTop(), 0);
    back->click();
    EXPECT_EQ(preview->CurrentIndex(), two);
    EXPECT_EQ(preview->Editor()->Engine().Spec.Page, two);
}

// The page editor's links arm the preview's own timer: the target is shown in the preview,
// pushed on its history, and the dialog hears of it.
TEST_F(TKVPreviewTest, ALinkFollowedInTheShownPageShowsItsTargetInThePreview) {
    const int32_t one = NewPage("uno");
    const int32_t two = NewPage("due");
    preview->FillObjectList(testoHtml);
    preview->GoToObject(one);
    QSignalSpy changes(preview.get(), &TKVPreview::OnChange);
    // This only schedules the jump. The page changes once the timer fires, so the test has to run
    // the event loop.
    DeferPageJump(preview->Editor()->Engine(), two);
    // Runs the event loop until OnChange arrives and returns false after a second without it,
    // which ends the test.
    ASSERT_TRUE(changes.wait(1000));
    EXPECT_EQ(preview->CurrentIndex(), two);
    EXPECT_EQ(preview->Editor()->Engine().Spec.Page, two);
    // Entry 0 is the first page and entry 1 the link's target, so back below returns to the first.
    EXPECT_EQ(preview->HistoryTop(), 1);
    EXPECT_EQ(list->currentRow(), two);
    back->click();
    EXPECT_EQ(preview->CurrentIndex(), one);
}

TEST_F(TKVPreviewTest, ListsNameTheirKindAndSettingAKindBeforeAnyObjectKeepsTheList) {
    NewPage("uno");
    for (const char* word : {"mare", "monti"}) {
        const int32_t k = AllocObjectSlot(keyword);
        ObjectStore.Keyword(k).Keyword.assign(word);
    }
    // Its slot is counted by the label below even though the list stays empty.
    AllocObjectSlot(tabellaHtml);
    preview->SetOggetto(keyword);
    EXPECT_EQ(list->count(), 0) << "nothing shown yet: the list is not filled";

    preview->FillObjectList(keyword);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "monti");
    // The back button is hidden for kinds other than pages, as keywords keep no history to walk.
    EXPECT_TRUE(back->isHidden());
    preview->FillObjectList(tabellaHtml);
    EXPECT_EQ(list->count(), 0) << "tables have no names to list";
    EXPECT_EQ(count->text(), "1");
}

// A stretched picture without a transparent colour covers the paint box without clearing
// it first; unstretched it sits at the corner on the button face.
TEST_F(TKVPreviewTest, PicturesAreDrawnStretchedOrOnTheButtonFace) {
    const int32_t picture = NewPicture(20, 10);
    preview->FillObjectList(immagine);
    preview->ShowObject(picture);
    ASSERT_NE(preview->ShownPicture(), nullptr);
    // The panel itself is never shown here; isVisibleTo asks whether the box would be visible if
    // it were.
    EXPECT_TRUE(preview->PaintBox()->isVisibleTo(preview.get()));
    // A border of 8 on each side: 300 - 16 = 284 and 200 - 16 = 184.
    EXPECT_EQ(preview->PaintBox()->geometry(), QRect(8, 8, 284, 184));

    QImage stretched = PaintBoxImage();
    // The picture is only 20 by 10, so green this far out proves the stretching; (283, 183) is the
    // last pixel of the box.
    EXPECT_EQ(stretched.pixel(200, 150), qRgb(0, 128, 0));
    EXPECT_EQ(stretched.pixel(283, 183), qRgb(0, 128, 0));

    preview->SetStretch(false);
    QImage plain = PaintBoxImage();
    EXPECT_EQ(plain.pixel(5, 5), qRgb(0, 128, 0));
    // Outside the unstretched 20 by 10 picture the button colour must have replaced the magenta,
    // so the background is painted in this case.
    EXPECT_EQ(QColor(plain.pixel(200, 150)), preview->palette().color(QPalette::Button));

    // A page shown afterwards takes the paint box's place.
    const int32_t page = NewPage("uno");
    preview->FillObjectList(testoHtml);
    preview->GoToObject(page);
    EXPECT_EQ(preview->ShownPicture(), nullptr);
    EXPECT_FALSE(preview->PaintBox()->isVisibleTo(preview.get()));
}

// Going from a page to a picture frees the page editor and forgets the pages shown.
TEST_F(TKVPreviewTest, APictureAfterPagesFreesTheEditorAndEmptiesTheHistory) {
    const int32_t page = NewPage("uno");
    const int32_t picture = NewPicture(20, 10);
    preview->FillObjectList(testoHtml);
    preview->GoToObject(page);
    ASSERT_NE(preview->Editor(), nullptr);
    preview->FillObjectList(immagine);
    preview->ShowObject(picture);
    EXPECT_EQ(preview->Editor(), nullptr);
    // The freed editor was the active one, so the global pointer has to be cleared with it.
    EXPECT_EQ(ActiveEditor, nullptr);
    EXPECT_EQ(preview->HistoryTop(), -1);
    // Stretching was not switched on in this test: green at (100, 100), well outside 20 by 10,
    // shows that it is the default.
    EXPECT_EQ(PaintBoxImage().pixel(100, 100), qRgb(0, 128, 0));
}

} // namespace
} // namespace tavo
