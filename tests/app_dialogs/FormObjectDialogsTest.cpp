// The form start, form button and multimedia dialogs pressed with the mouse, and every
// object dialog opened modally through its one way in.
#include "app/ObjectDialogs.h"
#include "app/TFbottone.h"
#include "app/TFiniziof.h"
#include "app/TfMultiM.h"

#include "app/DialogControls.h"
#include "app/ObjectCreation.h"
#include "app/Tfcarica.h"
#include "document/view/TKVPreview.h"

#include "DialogFixture.h"
#include "ModalDriver.h"
#include "PictureDialogSteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace tavo::test {
namespace {

using form::EditText;

// Drives the dialogs that create and edit form objects with simulated mouse and keyboard input,
// then checks the records they leave in the shared ObjectStore. The usual path is to prepare a
// dialog for a new object, show it, fill it in and press Bok, then open a second dialog on the
// stored index to see the values come back. Preparation or index setting comes before Show.
// Objects are read at fixed indexes such as 0, so the tests count on a store that holds no earlier
// objects of that kind. Where a press opens a modal dialog, its steps are queued beforehand.
class FormObjectDialogsTest : public DialogTest {
protected:
    // Gives the called-page list five entries, so that page indexes 0 to 4 exist and a number such
    // as 9 does not.
    void FivePages() {
        for (const char* t : {"Copertina", "Uno", "Due", "Tre", "Quattro"}) Page(t);
    }
};

TEST_F(FormObjectDialogsTest, FormStartTakesMethodActionAndEncoding) {
    TFiniziof d;
    d.PrepareNewFormStart();
    Show(d);
    EXPECT_EQ(FromQString(d.windowTitle()), "Inserisci/modifica marcatore di inizio modulo");
    EXPECT_EQ(d.Razione->ItemIndex(), 0);
    // Radio items count from 0 while the stored subtype counts from 1: item 1 becomes Subtype 2
    // below, and the second dialog turns it back into item 1.
    Press(d.Razione->Item(1));
    Type(d.Eazione, "http://www.example.org/cgi-bin/ordine?a=1&b=2");
    Press(d.CBputEncType);
    Type(d.Eenctype, "multipart/form-data");
    SaveScreenshot(d, "TFiniziof");
    Press(d.Bok);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.FormStartRef, 0x17000000);
    const TFormStartRecord& r = ObjectStore.FormStart(0);
    EXPECT_EQ(r.Subtype, 2);
    EXPECT_EQ(r.Action.str(), "http://www.example.org/cgi-bin/ordine?a=1&b=2") << "as typed";
    EXPECT_EQ(r.SendEnctype, 1);
    EXPECT_EQ(r.Enctype.str(), "multipart/form-data");

    // A fresh dialog starts with none of the first one's state, so whatever it shows must have
    // come from record 0.
    TFiniziof edit;
    edit.SetFormStartIndex(0);
    Show(edit);
    EXPECT_EQ(edit.Razione->ItemIndex(), 1);
    EXPECT_EQ(EditText(edit.Eazione), "http://www.example.org/cgi-bin/ordine?a=1&b=2");
    EXPECT_TRUE(edit.CBputEncType->isChecked());
}

TEST_F(FormObjectDialogsTest, ButtonNameAndCalledPageFollowEachOther) {
    FivePages();
    TFbottone d(editors.application);
    d.PrepareNewFormButton();
    Show(d);
    EXPECT_EQ(FromQString(d.windowTitle()), "Inserisci/modifica pulsante invio modulo con CGI");
    EXPECT_EQ(d.CBlink->count(), 5);
    EXPECT_EQ(d.CBlink->currentIndex(), -1);
    EXPECT_FALSE(d.KVPreview1->isVisible()) << "a text button has no picture";

    // What each typed name becomes, with pages 0 to 4 present. "pagid3" selects page 3; "pagid9"
    // names no page and falls back to "pagid0"; "pagidx" is emptied, as its ending is not a
    // number. Bare "pagid" and an unrelated name stay as typed and leave no page selected (-1).
    struct Case {
        const char* typed;
        const char* kept;
        int page;
    } cases[] = {{"pagid3", "pagid3", 3},
                 {"pagid9", "pagid0", 0},
                 {"pagidx", "", -1},
                 {"pagid", "pagid", -1},
                 {"invia", "invia", -1}};
    for (const Case& c : cases) {
        Type(d.Ename, c.typed);
        EXPECT_EQ(EditText(d.Ename), c.kept) << c.typed;
        EXPECT_EQ(d.CBlink->currentIndex(), c.page) << c.typed;
    }
    // A page chosen with the keyboard names the button after it.
    d.CBlink->setFocus();
    // The last case, "invia", left the list at -1, so three presses go to 0, 1 and 2. Reordering
    // the cases above could change where this starts.
    QTest::keyClick(d.CBlink, Qt::Key_Down);
    QTest::keyClick(d.CBlink, Qt::Key_Down);
    QTest::keyClick(d.CBlink, Qt::Key_Down);
    EXPECT_EQ(d.CBlink->currentIndex(), 2);
    EXPECT_EQ(EditText(d.Ename), "pagid2");
    // The angle brackets are there to be dropped: the stored caption is "Vai avanti", while its
    // letters and space remain.
    Type(d.Ecaption, "Vai <avanti>");
    SaveScreenshot(d, "TFbottone");
    Press(d.Bok);
    const TFormButtonRecord& r = ObjectStore.FormButton(0);
    EXPECT_EQ(r.Subtype, 1);
    EXPECT_EQ(r.Name.str(), "pagid2");
    EXPECT_EQ(r.TargetPage, 2);
    EXPECT_EQ(r.Caption.str(), "Vai avanti");
}

TEST_F(FormObjectDialogsTest, RightClickOnAPictureMakesAnImageButtonAndClosesTheDialog) {
    FivePages();
    Picture("rosso", Qt::red);
    Picture("verde", Qt::green);
    TFbottone d(editors.application);
    d.PrepareNewFormButton();
    Show(d);
    EXPECT_EQ(Items(d.LImmSfondo), (std::vector<std::string>{"rosso", "verde"}));
    // Row 1 is "verde". The right click does the work of choosing the picture type, choosing the
    // picture and pressing OK, so Bok is never pressed here.
    ClickRow(d.LImmSfondo, 1, Qt::RightButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
    const TFormButtonRecord& r = ObjectStore.FormButton(0);
    EXPECT_EQ(r.Subtype, 2);
    EXPECT_EQ(r.Picture, 1);

    // Edited again: the stored picture is chosen and shown.
    TFbottone edit(editors.application);
    edit.SetFormButtonIndex(0);
    Show(edit);
    EXPECT_EQ(edit.Rtipo->ItemIndex(), 1);
    EXPECT_EQ(edit.LImmSfondo->currentRow(), 1);
    EXPECT_TRUE(edit.KVPreview1->isVisible());
    EXPECT_EQ(edit.KVPreview1->CurrentIndex(), 1);
    SaveScreenshot(edit, "TFbottone_picture");
    // A new picture made through the picture dialog joins the list.
    const std::string blu = (dir / "blu.bmp").string();
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(PathToQString(blu), "BMP"));
    // The driver must hold its step before BImportImmagine is pressed, because that press does not
    // return until the picture dialog has closed.
    test::ModalDriver modal;
    modal.Then([&](QWidget* w) {
        auto* picture = qobject_cast<Tfcarica*>(w);
        ASSERT_TRUE(picture);
        ChooseFile(*picture, blu);
        PressToClose(picture->BCarica);
    });
    Press(edit.BImportImmagine);
    // "rosso" and "verde" hold indexes 0 and 1, so the imported picture is the third, at index 2.
    ASSERT_EQ(ObjectStore.Count(immagine), 3);
    EXPECT_EQ(ObjectStore.Image(2).SourcePath(), blu);
    EXPECT_EQ(ObjectStore.Image(2).Width, 30);
    EXPECT_EQ(Items(edit.LImmSfondo).size(), 3u);
}

TEST_F(FormObjectDialogsTest, ClipShowsThePicturePanelForFilmsAndNeedsAFile) {
    // The returned indexes serve twice below: as rows to click in LFile and as the MediaFile value
    // expected in the record.
    const int32_t wav = EmbeddedFile("/dati/coro.wav");
    const int32_t avi = EmbeddedFile("/dati/film.avi");
    Picture("locandina", Qt::blue);
    TfMultiM d(editors.application);
    d.PrepareNewMultimedia();
    Show(d);
    EXPECT_EQ(FromQString(d.windowTitle()), "Inserisci/modifica elementi multimediali");
    EXPECT_FALSE(d.PImage->isVisible());
    EXPECT_TRUE(d.LMotivo->isVisible());
    // OK is pressed before any row is chosen; the count of 0 afterwards shows that the refusal
    // leaves no half-made object in the store.
    Press(d.Bok);
    EXPECT_TRUE(d.isVisible()) << "no file chosen: the dialog stays";
    EXPECT_EQ(ObjectStore.Count(multiMedia), 0);

    ClickRow(d.LFile, avi);
    EXPECT_TRUE(d.PImage->isVisible());
    ClickRow(d.LFile, wav);
    EXPECT_FALSE(d.PImage->isVisible());
    // Back to the film after the sound file, so that the record is made with the picture panel in
    // use.
    ClickRow(d.LFile, avi);
    Press(d.RTipoAz->Item(1));
    Type(d.Eloop, "3");
    Type(d.exx, "320");
    Type(d.eyy, "240");
    SaveScreenshot(d, "TfMultiM_film");
    Press(d.Bok);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.MultimediaRef, 0x18000000);
    const TMultimediaRecord& r = ObjectStore.Multimedia(0);
    // ActionType equals the radio item pressed, 1, with no shift. Picture is 0, "locandina",
    // although the test never clicks a picture.
    EXPECT_EQ(
        std::tie(r.Subtype, r.ActionType, r.RepeatCount, r.MediaFile, r.Picture, r.Width, r.Height),
        std::make_tuple(uint8_t(3), uint8_t(1), int16_t(3), avi, 0, int16_t(320), int16_t(240)));

    // The player's buttons play until stopped, whatever the count says.
    TfMultiM edit(editors.application);
    edit.SetMultimediaIndex(0);
    Show(edit);
    EXPECT_EQ(edit.LFile->currentRow(), avi);
    EXPECT_EQ(edit.Eloop->value(), 3);
    // The count field still reads 3 when item 0 is pressed; the choice of action overrides it, and
    // -1 is stored.
    Press(edit.RTipoAz->Item(0));
    Press(edit.Bok);
    EXPECT_EQ(ObjectStore.Multimedia(0).RepeatCount, -1);
}

TEST_F(FormObjectDialogsTest, EveryObjectDialogRunsModallyThroughItsWayIn) {
    // The multimedia dialog refuses OK without a file, so one must exist for the loop to select at
    // row 0.
    EmbeddedFile("coro.wav");
    struct Case {
        uint8_t kind;
        const char* ok;
    } cases[] = {{tabellaHtml, "Bok"}, {inputStat, "Bok"},  {inputDin, "Bok"},
                 {bottoneCGI, "Bok"},  {inizioForm, "Bok"}, {multiMedia, "Bok"}};
    for (const Case& c : cases) {
        // A new driver for each dialog, filled before RunObjectDialog blocks. The step may capture
        // `c` by reference because it runs while that call is still in progress.
        ModalDriver driver;
        driver.Then([&](QWidget* modal) {
            if (c.kind == multiMedia) ClickRow(modal->findChild<QListWidget*>("LFile"), 0);
            ClickAt(modal->findChild<QPushButton*>(c.ok));
        });
        // Index -1 asks for a new object; an index from 0 up edits the one stored there, as the
        // cancelled run below does.
        const std::optional<ObjectRef> made = RunObjectDialog(c.kind, -1, editors.application);
        ASSERT_TRUE(made) << int(c.kind);
        EXPECT_EQ(*made, MakeObjectRef(c.kind, 0));
        EXPECT_EQ(ObjectStore.Count(c.kind), 1) << int(c.kind);

        // Edited and cancelled: nothing is given back and the record stays.
        ModalDriver cancel;
        // The cancel button is not named alike in all the dialogs, so "BAnnulla" is looked for
        // first and "Button1" is used when it is absent.
        cancel.Then([](QWidget* modal) {
            ClickAt(modal->findChild<QPushButton*>(
                modal->findChild<QPushButton*>("BAnnulla") ? "BAnnulla" : "Button1"));
        });
        EXPECT_FALSE(RunObjectDialog(c.kind, 0, editors.application));
    }
    // The loop made a single inputStat, at index 0, so 7 is out of range. No driver is queued for
    // these two calls: both must return empty without opening a dialog.
    EXPECT_FALSE(RunObjectDialog(inputStat, 7, editors.application)) << "no such element";
    EXPECT_FALSE(RunObjectDialog(immagine, -1, editors.application))
        << "pictures have a dialog of their own";
}

} // namespace
} // namespace tavo::test
