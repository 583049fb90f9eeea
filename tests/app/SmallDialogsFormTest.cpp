// The symbol, clipboard picture and floating frame forms with the mouse: the cell
// chosen, the clipboard's picture written as GIF and as JPEG, a frame stored or refused.
#include "AppFixture.h"
#include "ModalDriver.h"
#include "MouseAtPlace.h"
#include "Screenshots.h"

#include "app/TFFloatFr.h"
#include "app/TFInsBmp.h"
#include "app/TFInsSym.h"
#include "app/TFParsNewText.h"
#include "convert/forms/PagePreview.h"
#include "document/KvxFile.h"
#include "document/Records.h"
#include "platform/PictureFile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// Starts the whole program before each test, since the forms below take the main window, its
// editor services and the object store from it.
class SmallDialogs : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Start();
        // Runs the event loop for 100 ms, so that timers and paints due from the start are handled
        // before a test opens its form.
        QTest::qWait(100);
    }
    // Steps are queued with Then before exec is called, because exec does not return until the
    // form closes. The step runs while the form is open and ends by clicking the button that
    // closes it.
    ModalDriver driver;
};

// The grid cell's place in the form's coordinates.
QPoint CellCentre(TFInsSym& f, int row, int column) {
    QTableWidget* grid = f.StringGrid1;
    // visualRect answers in the viewport's coordinates, so the mapping starts from the viewport:
    // the grid's own frame or headers could shift the point. The form must be laid out by then,
    // which is why the call is made inside a step.
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    return grid->viewport()->mapTo(&f, cell.center());
}

TEST_F(SmallDialogs, TheSymbolCellPressedIsTheCharacterChosen) {
    struct Case {
        // The grid runs through the codes from 32 up, 32 to a row: code = 32 + row * 32 + column.
        // Row 5, column 9 gives 32 + 160 + 9 = 201, which is 0xC9; row 6, column 31 gives 255, the
        // last code.
        int row, column;
        char chosen;
    } cases[] = {{0, 0, ' '}, {0, 1, '!'}, {6, 31, '\xFF'}, {5, 9, '\xC9'}};
    for (const Case& c : cases) {
        TFInsSym form(fPrinc);
        driver.Then([&](QWidget*) {
            const QPoint at = CellCentre(form, c.row, c.column);
            // The press goes to whatever widget lies topmost at that point, as a real mouse would
            // send it, so a control covering the grid would make the test fail.
            QWidget* under = form.childAt(at);
            ASSERT_TRUE(under);
            QTest::mousePress(under, Qt::LeftButton, {}, under->mapFrom(&form, at));
            // The magnifier shows the cell while the button is held.
            EXPECT_TRUE(form.Panel1->isVisible());
            EXPECT_EQ(form.Panel1->text(), ToQString(std::string(1, c.chosen)));
            // Cells are 19 wide and 23 high, and the magnifier starts 14 left of the cell and 10
            // above it. For row 5, column 9 that is 157 right of the grid's left edge and 105
            // below its top.
            EXPECT_EQ(form.Panel1->pos(), QPoint(c.column * 19 + form.StringGrid1->x() - 14,
                                                 c.row * 23 + form.StringGrid1->y() - 10));
            if (c.row == 5) SaveScreenshot(form, "FInsSym_magnifier");
            QTest::mouseRelease(under, Qt::LeftButton, {}, under->mapFrom(&form, at));
            EXPECT_FALSE(form.Panel1->isVisible());
            ClickAt(form.Button2);
        });
        EXPECT_EQ(form.exec(), QDialog::Accepted);
        EXPECT_EQ(form.ChosenChar, c.chosen) << c.row << "," << c.column;
    }
}

// A picture with more colours than a GIF holds.
QImage Gradient() {
    QImage img(150, 70, QImage::Format_RGB32);
    // Red is x and green is y * 3, so no two of the 10500 pixels share a colour, against the 256 a
    // GIF colour table can hold. Blue reaches 149 + 69 = 218 at most, so the remainder never
    // wraps.
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 150; ++x) img.setPixel(x, y, qRgb(x, y * 3, (x + y) % 256));
    return img;
}

TEST_F(SmallDialogs, TheClipboardsPictureIsWrittenAsGifAndAsJpeg) {
    QGuiApplication::clipboard()->setImage(Gradient());
    const fs::path folder = fs::path(work) / InstanceHexId();
    ASSERT_TRUE(ExtractionFolder.empty()) << "a new hypertext has no folder yet";

    driver.Then([](QWidget* modal) {
        ASSERT_EQ(modal, FInsBmp);
        EXPECT_EQ(FInsBmp->LabelDim->text(), "Dimensioni: 150 x 70");
        EXPECT_TRUE(FInsBmp->TipoImmagine->isChecked());
        SaveScreenshot(*FInsBmp, "FInsBmp");
        ClickAt(FInsBmp->BGif);
    });
    ASSERT_EQ(FInsBmp->exec(), QDialog::Accepted);
    // Copied out of the form because the same form is run again below and puts the JPEG's path in
    // this field.
    const std::string gif = FInsBmp->PastedPicturePath;
    EXPECT_EQ(fs::path(gif).parent_path(), folder);
    EXPECT_EQ(fs::path(gif).extension(), ".gif");
    EXPECT_EQ(FInsBmp->PastedPictureKind, immagine);
    EXPECT_EQ(ReadPictureFile(gif).size(), QSize(150, 70));

    driver.Then([](QWidget*) {
        ClickAt(FInsBmp->TipoMappa);
        // The click gives the field the focus and selectAll makes the typed digits replace the old
        // quality; without it they would be added to it.
        ClickAt(FInsBmp->EQual);
        FInsBmp->EQual->selectAll();
        QTest::keyClicks(FInsBmp->EQual, "30");
        ClickAt(FInsBmp->BJpeg);
    });
    ASSERT_EQ(FInsBmp->exec(), QDialog::Accepted);
    const std::string jpg = FInsBmp->PastedPicturePath;
    EXPECT_NE(jpg, gif);
    EXPECT_EQ(fs::path(jpg).extension(), ".jpg");
    EXPECT_EQ(FInsBmp->PastedPictureKind, mappaClic);
    EXPECT_EQ(FInsBmp->JpegQuality, 30);
    EXPECT_EQ(ReadPictureFile(jpg).size(), QSize(150, 70));

    // Cancel writes nothing.
    driver.Then([](QWidget*) { ClickAt(FInsBmp->Button4); });
    EXPECT_EQ(FInsBmp->exec(), QDialog::Rejected);
    // Counted after the cancelled run, so a file written by Cancel would make it four.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3)
        << "the two pictures and the folder's mark";
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

class FloatingFrameDialog : public SmallDialogs {
protected:
    void SetUp() override {
        SmallDialogs::SetUp();
        // The new document already has page 0, so Menu becomes page 1 and Notizie page 2. The
        // tests rely on the list's row being the page's index.
        for (const char* title : {"Menu", "Notizie"}) {
            const int32_t p = AllocObjectSlot(testoHtml);
            ObjectStore.Page(p).Status = 0;
            ObjectStore.Page(p).Title.assign(title);
            // The closing zero byte is part of the stored text. It is appended as a char because a
            // zero inside the literal would end the string when it is converted.
            ObjectStore.Page(p).SetStoredText(std::string("Le notizie del giorno.<BR>") + '\0');
        }
    }
    static void ClickPage(TFFloatFr& f, int page) {
        ClickItemAtItsPlace(f.LImmSfondo, f.LImmSfondo->model()->index(page, 0));
    }
};

TEST_F(FloatingFrameDialog, ANewFrameIsStoredWithWhatTheFormShows) {
    TFFloatFr form(fPrinc->EditorServices(), fPrinc);
    form.PrepareNewFloatingFrame();
    // Page 0 is the page that will hold the frame. The form compares the chosen page with it, and
    // the stored record gives it back as FrameCallingPage.
    form.Logic.CallingPage = 0;
    driver.Then([&](QWidget*) {
        EXPECT_EQ(form.LImmSfondo->count(), 3);
        EXPECT_EQ(form.LImmSfondo->currentRow(), 0) << "the first page";
        // The page it is placed in is refused, and the form stays.
        ClickAt(form.BOkay);
        EXPECT_EQ(sink.lastText(), ChooseAnotherPageMessage);
        EXPECT_TRUE(form.isVisible());
        ClickPage(form, 2);
        EXPECT_EQ(form.KVPreview1->ShownPage(), 2);
        ClickAt(form.Ewi);
        form.Ewi->selectAll();
        QTest::keyClicks(form.Ewi, "320");
        ClickAt(form.ScrollNo);
        QTest::qWait(50);
        SaveScreenshot(form, "FFloatFr");
        ClickAt(form.BOkay);
    });
    ASSERT_EQ(form.exec(), QDialog::Accepted);
    const uint32_t index = ObjectRefIndex(form.Logic.FloatRef);
    // A reference joins a record type and an index. Building it again from inputStat and the index
    // shows that the frame was stored among the form fields.
    EXPECT_EQ(form.Logic.FloatRef, MakeObjectRef(inputStat, index));
    TFormFieldRecord& r = ObjectStore.FormField(static_cast<int32_t>(index));
    EXPECT_EQ(r.Subtype, TFormFieldRecord::FloatingFrame);
    EXPECT_EQ(r.FramePageShown(), 2);
    EXPECT_EQ(r.FrameCallingPage(), 0);
    EXPECT_EQ(r.FrameWidth(), 320);
    // The step never touches the height or the links choice, so 100 and 0 are what the form offers
    // for a new frame.
    EXPECT_EQ(r.FrameHeight(), 100);
    EXPECT_EQ(r.FrameScrolling(), 0);
    EXPECT_EQ(r.FrameLinksStay(), 0);

    // Opened again on that record, the form shows it.
    TFFloatFr again(fPrinc->EditorServices(), fPrinc);
    again.SetFloatingFrameIndex(static_cast<int32_t>(index));
    driver.Then([&](QWidget*) {
        EXPECT_EQ(again.Ewi->text(), "320");
        EXPECT_EQ(again.LImmSfondo->currentRow(), 2);
        EXPECT_TRUE(again.ScrollNo->isChecked());
        ClickAt(again.BAnnulla);
    });
    EXPECT_EQ(again.exec(), QDialog::Rejected);
}

TEST_F(FloatingFrameDialog, ANewPageForTheFrameAndAFieldThatIsNoFrame) {
    TFFloatFr form(fPrinc->EditorServices(), fPrinc);
    form.PrepareNewFloatingFrame();
    form.Logic.CallingPage = 0;
    driver.Then([&](QWidget*) {
        ClickAt(form.Edit1);
        QTest::keyClicks(form.Edit1, "Dentro");
        // This click returns only when the page properties form has closed, so the checks after it
        // already see the new page: index 3, selected, and different from calling page 0, so that
        // BOkay accepts it.
        ClickAt(form.BNuovaPag); // the page properties form: the next step
        EXPECT_EQ(form.LImmSfondo->count(), 4);
        EXPECT_EQ(form.LImmSfondo->currentRow(), 3);
        EXPECT_EQ(form.Edit1->text(), "Dentro");
        ClickAt(form.BOkay);
    });
    // Queued second, it serves the form opened from within the first step.
    driver.Then([](QWidget* modal) {
        ASSERT_EQ(modal, FParsNewText);
        EXPECT_EQ(FParsNewText->Etitolo->text(), "Dentro");
        ClickAt(FParsNewText->Bok);
    });
    ASSERT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(ObjectStore.FormField(int32_t(ObjectRefIndex(form.Logic.FloatRef))).FramePageShown(),
              3);

    const int32_t field = AllocObjectSlot(inputStat);
    ObjectStore.FormField(field).Subtype = 1;
    TFFloatFr notFrame(fPrinc->EditorServices(), fPrinc);
    // No step is queued here: for a field of another subtype the form must give its message and
    // end exec by itself, leaving the record as it was.
    notFrame.SetFloatingFrameIndex(field);
    EXPECT_EQ(notFrame.exec(), QDialog::Rejected);
    EXPECT_EQ(sink.lastText(), NotAFrameMessage);
    EXPECT_EQ(ObjectStore.FormField(field).Subtype, 1);
}

} // namespace
} // namespace tavo::test
