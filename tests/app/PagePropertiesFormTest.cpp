// The page properties form through the main window: its button opens it on the page on
// show, the mouse changes type, background and colours, and the page is painted so;
// a new page made through it; the frame set kept or given back.
#include "AppFixture.h"
#include "ModalDriver.h"
#include "MouseAtPlace.h"
#include "Screenshots.h"

#include "app/ProgramMode.h"
#include "app/TFParsNewText.h"
#include "app/logic/PageProperties.h"
#include "document/Records.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

constexpr int SamplePicture = 0; // "Sfumatura", 64 x 40

// Picks `colour` in the colour dialog and presses its OK.
void ChooseColour(QWidget* modal, QColor colour) {
    auto* dialog = qobject_cast<QColorDialog*>(modal);
    ASSERT_TRUE(dialog) << modal->objectName().toStdString();
    dialog->setCurrentColor(colour);
    auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(box);
    ClickAt(box->button(QDialogButtonBox::Ok));
}

class PagePropertiesForm : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        const std::string sample = (dir / "sample.kvx").string();
        fs::copy_file(fs::path(TAVO_BINARY_DIR) / "samples" / "sample.kvx", sample);
        Start("/usr/bin/tavoedit", {QString::fromStdString(sample)}).resize(700, 500);
        QTest::qWait(350);
        ASSERT_EQ(ProgramMode, EditorMode);
    }
    // The page view as shown, at a point of its page.
    QRgb PagePixel(QPoint at) {
        QTest::qWait(200);
        return fPrinc->PageView->grab().toImage().pixel(at);
    }
    ModalDriver driver;
};

TEST_F(PagePropertiesForm, TypeBackgroundAndColoursChangedWithTheMouseAndPainted) {
    const QRgb before = PagePixel({300, 300});
    driver.Then([](QWidget* modal) {
        ASSERT_EQ(modal, FParsNewText);
        TFParsNewText* d = FParsNewText;
        EXPECT_EQ(d->Etitolo->text(), "Copertina");
        EXPECT_TRUE(d->TipoNormale->isChecked());
        EXPECT_TRUE(d->SfondoNessuno->isChecked());
        EXPECT_TRUE(d->Panel2->isVisible()) << "the background colour over the preview";
        ClickAt(d->TipoPopup);
        ClickItemAtItsPlace(d->LImmSfondo, d->LImmSfondo->model()->index(SamplePicture, 0));
        EXPECT_TRUE(d->SfondoImmagine->isChecked());
        EXPECT_FALSE(d->Panel2->isVisible());
        ClickAt(d->Btextcol); // the colour dialog: the next step
        ClickAt(d->BlinkCol);
        SaveScreenshot(*d, "FParsNewText");
        ClickAt(d->Bok);
    });
    driver.Then([](QWidget* modal) { ChooseColour(modal, QColor(0, 128, 0)); });
    driver.Then([](QWidget* modal) { ChooseColour(modal, QColor(200, 0, 100)); });
    ClickAt(fPrinc->Bpro);
    QTest::qWait(100);

    const TPageRecord& page = ObjectStore.Page(CoverPage);
    EXPECT_EQ(page.Status, 1);
    EXPECT_EQ(page.Background, SamplePicture);
    EXPECT_EQ(page.TextColor, 0x008000);
    EXPECT_EQ(page.LinkColor, 0x6400C8);
    // The page on show was painted again over its new background picture.
    const QRgb after = PagePixel({300, 300});
    EXPECT_NE(after, before);
    EXPECT_NE(after, qRgb(0xC0, 0xC0, 0xC0));
    SaveScreenshot(*fPrinc, "FParsNewText_page_painted");
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

TEST_F(PagePropertiesForm, ARightClickOnAPictureTakesItWithOkAndCancelChangesNothing) {
    TPageRecord& page = ObjectStore.Page(CoverPage);
    driver.Then([](QWidget*) {
        TFParsNewText* d = FParsNewText;
        ClickAt(d->TipoPopup);
        d->Etitolo->setFocus();
        QTest::keyClicks(d->Etitolo, "X");
        ClickAt(d->Button1);
    });
    ClickAt(fPrinc->Bpro);
    EXPECT_EQ(page.Status, 0);
    EXPECT_EQ(page.Title.str(), "Copertina");
    EXPECT_EQ(page.Background, -1);

    driver.Then([](QWidget*) {
        TFParsNewText* d = FParsNewText;
        ClickItemAtItsPlace(d->LImmSfondo, d->LImmSfondo->model()->index(SamplePicture, 0),
                            Qt::RightButton);
    });
    ClickAt(fPrinc->Bpro);
    EXPECT_EQ(page.Background, SamplePicture);
    EXPECT_FALSE(FParsNewText->isVisible());
}

TEST_F(PagePropertiesForm, ANewPageIsMadeThroughTheForm) {
    const uint16_t pages = ObjectStore.Count(testoHtml);
    driver.Then([](QWidget*) {
        TFParsNewText* d = FParsNewText;
        EXPECT_EQ(d->Etitolo->text().toStdString(), "Pagina 4");
        EXPECT_TRUE(d->TipoNormale->isChecked());
        ClickAt(d->Bok);
    });
    ClickAt(fPrinc->BNewPageScolleg);
    ASSERT_EQ(ObjectStore.Count(testoHtml), pages + 1);
    const TPageRecord& made = ObjectStore.Page(pages);
    EXPECT_EQ(made.Title.str(), "Pagina 4");
    EXPECT_EQ(made.Status, 0) << "a used page, not a free slot";
    EXPECT_EQ(CurrentPage, pages);

    // Cancelled: no page.
    driver.Then([](QWidget*) { ClickAt(FParsNewText->Button1); });
    ClickAt(fPrinc->BNewPageScolleg);
    EXPECT_EQ(ObjectStore.Count(testoHtml), pages + 1);
}

// Stands for the designer: makes a frame set, or deletes the one it was given.
class DeletingDesigner : public FrameSetDesigner {
public:
    bool Design(int32_t index, int32_t, int32_t& workIndex) override {
        if (index < 0) {
            workIndex = AllocObjectSlot(mappaFrame);
            ObjectStore.Multitext(workIndex).Status = 2;
        } else {
            ResetObjectRecord(mappaFrame, ObjectStore.Multitext(index), index);
            workIndex = -1;
        }
        return true;
    }
};

TEST_F(PagePropertiesForm, AFrameSetMadeAndTheDialogCancelledIsDeleted) {
    DeletingDesigner designer;
    FParsNewText->SetFrameSetDesigner(&designer);
    driver.Then([](QWidget*) {
        TFParsNewText* d = FParsNewText;
        ClickAt(d->TipoMultitesto);
        EXPECT_TRUE(d->TipoMultitesto->isChecked());
        ClickAt(d->Button1);
    });
    ClickAt(fPrinc->Bpro);
    // The sample's own frame set is the first.
    ASSERT_EQ(ObjectStore.Count(mappaFrame), 2);
    EXPECT_EQ(ObjectStore.Multitext(1).Status, 1) << "deleted again";
    EXPECT_EQ(ObjectStore.Page(CoverPage).Multitext, -1);

    // Made and kept; then the designer deletes it from the properties button.
    driver.Then([](QWidget*) {
        ClickAt(FParsNewText->TipoMultitesto);
        ClickAt(FParsNewText->Bok);
    });
    ClickAt(fPrinc->Bpro);
    EXPECT_EQ(ObjectStore.Page(CoverPage).Status, 2);
    EXPECT_EQ(ObjectStore.Page(CoverPage).Multitext, 1);
    driver.Then([](QWidget*) {
        ClickAt(FParsNewText->BProprietaMul);
        EXPECT_TRUE(FParsNewText->TipoNormale->isChecked());
        ClickAt(FParsNewText->Bok);
    });
    ClickAt(fPrinc->Bpro);
    EXPECT_EQ(ObjectStore.Page(CoverPage).Status, 0);
    EXPECT_EQ(ObjectStore.Page(CoverPage).Multitext, -1);
    FParsNewText->SetFrameSetDesigner(nullptr);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

// "Multitesto" opens the program's designer; cancelled there, the page stays normal.
TEST_F(PagePropertiesForm, MultitextOpensTheDesignerAndCancelKeepsTheType) {
    driver.Then([](QWidget*) {
        ClickAt(FParsNewText->TipoMultitesto);
        EXPECT_TRUE(FParsNewText->TipoNormale->isChecked());
        ClickAt(FParsNewText->Bok);
    });
    driver.Then([](QWidget* window) {
        EXPECT_EQ(window->objectName(), "fframes");
        // Its new page would need this form again, which is still open on the page.
        EXPECT_FALSE(window->findChild<QWidget*>("BCreaNuovo")->isEnabled());
        PressToClose(window->findChild<QWidget*>("BAnnulla"));
    });
    ClickAt(fPrinc->Bpro);
    EXPECT_EQ(ObjectStore.Page(CoverPage).Status, 0);
    EXPECT_EQ(ObjectStore.Page(CoverPage).Multitext, -1);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

} // namespace
} // namespace tavo::test
