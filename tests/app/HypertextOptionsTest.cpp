// The hypertext's properties dialog in the running program: edited with the mouse and
// keys, saved and opened again, read-only in reader view, the face buttons' pitch check.
#include "AppFixture.h"
#include "ModalDriver.h"
#include "MouseAtPlace.h"
#include "Screenshots.h"

#include "app/ProgramMode.h"
#include "app/TfOpz.h"
#include "app/logic/HypertextProperties.h"
#include "document/DocumentHeader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// Records a failed check and still returns, since gtest's ASSERT macros cannot be used in a
// function that returns a value. A window of another type, or none, gives null, so each step
// asserts the result before using it.
TfOpz* Properties(QWidget* w) {
    auto* dialog = qobject_cast<TfOpz*>(w);
    EXPECT_TRUE(dialog) << (w ? w->objectName().toStdString() : "no window");
    return dialog;
}

// The header as Write serialises it. Comparing two of these snapshots covers every field Write
// stores, with no list of fields to keep up to date.
std::vector<uint8_t> HeaderBytes() {
    std::vector<uint8_t> b(TDocumentHeader::Size);
    DocHeader.Write(b.data());
    return b;
}

// The font dialog answered with `family`, its OK pressed with the mouse.
ModalDriver::Step ChooseFont(const char* family) {
    // The pointer is copied into the step, but the text it points to is not. The step runs later,
    // when the font dialog opens, so the name has to live until then, as a string literal does.
    return [family](QWidget* w) {
        auto* fonts = qobject_cast<QFontDialog*>(w);
        ASSERT_TRUE(fonts) << w->objectName().toStdString();
        fonts->setCurrentFont(QFont(QString::fromLatin1(family)));
        auto* buttons = fonts->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(buttons);
        ClickAt(buttons->button(QDialogButtonBox::Ok));
    };
}

// Starts the editor with two titled pages added and with file dialogs answered from `chosen`, so
// saving and opening need no real file dialog.
class HypertextOptionsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Start();
        // The two pages take rows 1 and 2 of the dialog's page lists, after the row that is
        // already there. This is why the tests expect three rows and "Capitolo primo" at row 2.
        for (const char* title : {"Indice generale", "Capitolo primo"}) {
            int32_t p = AppendObjectSlot(testoHtml);
            ObjectStore.Page(p).Status = 0;
            ObjectStore.Page(p).Title.assign(title);
            // The length is given because the text holds zero bytes: five letters and two
            // terminators make 7. Without it the string would end at the first zero.
            ObjectStore.Page(p).SetStoredText(std::string("testo\0\0", 7));
        }
        // `chosen` is read when a dialog is asked for, not here. A test sets it just before
        // saving, and the later load gets the same path.
        fPrinc->RunFileDialog = [this](const FileDialogRequest&) { return chosen; };
    }
    ModalDriver modal;
    std::optional<std::string> chosen;
};

TEST_F(HypertextOptionsTest, ChangedSavedAndOpenedAgain) {
    modal.Then([&](QWidget* w) {
        TfOpz* d = Properties(w);
        ASSERT_TRUE(d);
        EXPECT_FALSE(d->ReadOnlyView());
        EXPECT_EQ(d->CBSommario->count(), 3);
        EXPECT_EQ(d->CBSommario->itemText(2), "Capitolo primo");
        ClickAt(d->Etitolo);
        // Selects the title already there, so that typing replaces it.
        QTest::keyClick(d->Etitolo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d->Etitolo, "La \"rivolta\" <1848>");
        EXPECT_EQ(d->Etitolo->text(), "La rivolta 1848"); // dropped as they are typed
        ClickAt(d->Memo1);
        QTest::keyClicks(d->Memo1, "Anna");
        QTest::keyClick(d->Memo1, Qt::Key_Return);
        QTest::keyClicks(d->Memo1, "Marco");
        // The lists get the focus and Down instead of a click, which would open their popup. Each
        // Down moves one row: one press takes this list from 0 to 1, two take the cover's from 0
        // to 2.
        d->CBSommario->setFocus();
        QTest::keyClick(d->CBSommario, Qt::Key_Down);
        d->CBCopertina->setFocus();
        QTest::keyClick(d->CBCopertina, Qt::Key_Down);
        QTest::keyClick(d->CBCopertina, Qt::Key_Down);
        ClickAt(d->CCopertina);
        ClickAt(d->CCerca);
        ClickAt(d->cVisPulsanti);
        ClickAt(d->Bfisso);
        EXPECT_EQ(d->Efisso->text(), "Liberation Mono");
        ClickAt(d->Bprop); // a fixed-pitch face is no proportional one
        EXPECT_EQ(d->Eprop->text(), "Times New Roman");
        SaveScreenshot(*d, "TfOpz_editor");
        PressToClose(d->BChiudi);
    });
    // These two steps are queued after the properties step but run inside it: its click on Bfisso
    // opens the first font dialog, the one on Bprop the second. They must be queued before the
    // dialog runs, and in that order.
    modal.Then(ChooseFont("Liberation Mono"));
    modal.Then(ChooseFont("Liberation Mono"));
    RunHypertextOptions(fPrinc);

    EXPECT_EQ(DocHeader.Title.shown(), "La rivolta 1848");
    // Lines end in CR LF in the header but in a bare newline in the memo, as the reopened dialog
    // shows below.
    EXPECT_EQ(DocHeader.AuthorsText(), "Anna\r\nMarco");
    EXPECT_EQ(DocHeader.IndexPage, 1);
    EXPECT_EQ(DocHeader.CoverPage, 2);
    // The cover box is stored inverted: unchecked in the dialog means 1 here.
    EXPECT_EQ(DocHeader.HideCoverButton, 1);
    EXPECT_EQ(DocHeader.ShowSearchButton, 0);
    EXPECT_EQ(DocHeader.NoReaderButtons, 1);
    EXPECT_EQ(DocHeader.ReadOnly, 0);
    EXPECT_EQ(DocHeader.FixedFace.shown(), "Liberation Mono");
    EXPECT_EQ(DocHeader.ProportionalFace.shown(), "Times New Roman");

    const std::string path = (dir / "rivolta.kvx").string();
    chosen = path;
    ASSERT_TRUE(fPrinc->Salvacome1Click());
    // Taken after the save, so that whatever saving itself changes in the header is part of what
    // the load must give back.
    const std::vector<uint8_t> saved = HeaderBytes();
    // A new document replaces the header, so the values compared after loading can only come from
    // the file.
    fPrinc->Nuovo1Click();
    EXPECT_EQ(DocHeader.Title.shown(), "Senza titolo");
    fPrinc->Carica1Click();
    ASSERT_EQ(fPrinc->DocumentPath(), path);
    EXPECT_EQ(HeaderBytes(), saved);

    modal.Then([&](QWidget* w) {
        TfOpz* d = Properties(w);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Etitolo->text(), "La rivolta 1848");
        EXPECT_EQ(d->Memo1->toPlainText(), "Anna\nMarco");
        EXPECT_EQ(d->CBSommario->currentIndex(), 1);
        EXPECT_EQ(d->CBCopertina->currentIndex(), 2);
        EXPECT_FALSE(d->CCopertina->isChecked());
        EXPECT_EQ(d->Efisso->text(), "Liberation Mono");
        EXPECT_EQ(d->Evers->text().toInt(), DocHeader.SaveCounter);
        PressDialogButton(d->BAnnulla);
    });
    RunHypertextOptions(fPrinc);
}

TEST_F(HypertextOptionsTest, InReaderViewOnlyTitleAndAuthorsShowAndNothingChanges) {
    DocHeader.Title.assign("Sola lettura");
    DocHeader.SetAuthorsText("Anna");
    fPrinc->Modolettore1Click();
    ASSERT_EQ(ProgramMode, ReaderView);
    // Taken after the switch to reader view, so only what the dialog does can make a difference.
    const std::vector<uint8_t> before = HeaderBytes();
    modal.Then([&](QWidget* w) {
        TfOpz* d = Properties(w);
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->ReadOnlyView());
        // QRect::bottom() is the last row inside the memo, so 1 more is the first row below it,
        // and 8 is the margin. A memo at y 40 and 100 high has its bottom at 139 and gives a
        // dialog 148 high.
        EXPECT_EQ(d->height(), d->Memo1->geometry().bottom() + 1 + 8);
        // The list may be hidden or may lie outside the shortened dialog; either way the user does
        // not see it.
        EXPECT_FALSE(d->CBSommario->isVisibleTo(d) &&
                     d->rect().intersects(d->CBSommario->geometry()));
        EXPECT_TRUE(d->Etitolo->isReadOnly());
        EXPECT_TRUE(d->Memo1->isReadOnly());
        ClickAt(d->Etitolo);
        QTest::keyClicks(d->Etitolo, "xyz");
        ClickAt(d->Memo1);
        QTest::keyClicks(d->Memo1, "xyz");
        EXPECT_EQ(d->Etitolo->text(), "Sola lettura");
        EXPECT_EQ(d->Memo1->toPlainText(), "Anna");
        SaveScreenshot(*d, "TfOpz_reader");
        // Closed with the button that stores the changes in editor mode, not with cancel, so an
        // unchanged header shows that nothing is stored in reader view.
        PressToClose(d->BChiudi);
    });
    RunHypertextOptions(fPrinc);
    EXPECT_EQ(HeaderBytes(), before);
}

TEST_F(HypertextOptionsTest, LongAuthorsAreCutAndCancelKeepsTheFaces) {
    modal.Then([&](QWidget* w) {
        TfOpz* d = Properties(w);
        ASSERT_TRUE(d);
        ClickAt(d->Memo1);
        QTest::keyClicks(d->Memo1, QString(2000, 'a'));
        EXPECT_EQ(d->Memo1->toPlainText().size(), 1536);
        PressToClose(d->BChiudi);
    });
    RunHypertextOptions(fPrinc);
    EXPECT_EQ(DocHeader.AuthorsText(), std::string(TDocumentHeader::AuthorsMaxText, 'a'));

    // A new starting point: the first dialog was accepted, so the long authors' text is already in
    // the header.
    const std::vector<uint8_t> before = HeaderBytes();
    modal.Then([&](QWidget* w) {
        TfOpz* d = Properties(w);
        ASSERT_TRUE(d);
        ClickAt(d->Bprop);
        EXPECT_EQ(d->Eprop->text(), "Liberation Sans");
        // Gives cancel a second kind of change to drop besides the face, which the dialog's own
        // field already shows.
        ClickAt(d->CSommario);
        PressDialogButton(d->BAnnulla);
    });
    modal.Then(ChooseFont("Liberation Sans"));
    RunHypertextOptions(fPrinc);
    EXPECT_EQ(HeaderBytes(), before);
}

} // namespace
} // namespace tavo::test
