// The text formats form with the mouse: a format made, changed at once with its sample
// shown, renamed and deleted; the tool bar's list follows when the form closes.
#include "AppFixture.h"
#include "ModalDriver.h"
#include "MouseAtPlace.h"
#include "Screenshots.h"

#include "app/TFFormato.h"
#include "app/TfEditt.h"
#include "convert/forms/PagePreview.h"
#include "document/Records.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace tavo::test {
namespace {

// Drives the modal text formats form with simulated mouse and keyboard input and checks the stored
// records after each step. A test hands its steps to Run, which queues them on the modal driver
// and then opens the form. The steps end with a click on Button3, and the checks placed after Run
// look at what the form leaves behind: the store and the tool bar's list. Form, store and tool bar
// share record indexes, so list row i is compared with TextFormat(i).
class TextFormatsForm : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Start();
        QTest::qWait(100);
    }
    // Runs the form; `steps` act on it once it is shown.
    void Run(std::function<void(TFFormato&)> steps) {
        // Queued before the form opens, because the dialog call holds control until the form
        // closes. A failed ASSERT here leaves only this lambda, not the test.
        driver.Then([steps](QWidget* modal) {
            auto* form = qobject_cast<TFFormato*>(modal);
            ASSERT_TRUE(form);
            steps(*form);
        });
        RunTextFormatsDialog(*fPrinc);
    }
    static void TypeName(TFFormato& f, const char* name) {
        ClickAt(f.Etitolo);
        // Selecting all first makes the typed name replace the old text instead of joining it.
        f.Etitolo->selectAll();
        QTest::keyClicks(f.Etitolo, name);
    }
    // Chooses format `index` in the form's list with the keyboard, as a user would.
    static void Choose(TFFormato& f, int index) {
        f.CBFormato->setFocus();
        // Home gives a known start, so exactly `index` presses of Down reach the row whatever was
        // current before.
        QTest::keyClick(f.CBFormato, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(f.CBFormato, Qt::Key_Down);
        ASSERT_EQ(f.CBFormato->currentIndex(), index);
    }
    // A member, so steps running inside the form can queue the handler of a further dialog.
    ModalDriver driver;
};

TEST_F(TextFormatsForm, AFormatMadeChangedAtOnceAndListedOnTheToolBar) {
    // Taken before the form opens, so it is also the index of the sample page added next.
    const uint16_t pages = ObjectStore.Count(testoHtml);
    Run([&](TFFormato& f) {
        EXPECT_EQ(f.Etitolo->text(), "Oggetto");
        EXPECT_EQ(f.CBFormato->count(), 0);
        ASSERT_EQ(ObjectStore.Count(testoHtml), pages + 1) << "a page for the sample";
        TypeName(f, "Titoli");
        ClickAt(f.Bsize[4]);
        ClickAt(f.BCreaNuovo);
        ASSERT_EQ(f.CBFormato->count(), 1);
        EXPECT_EQ(f.CBFormato->itemText(0), "Titoli");
        // A reference into the store: the later checks see each change while the form is still
        // open.
        const TTextFormatRecord& made = ObjectStore.TextFormat(0);
        EXPECT_EQ(made.Status, 1);
        EXPECT_EQ(made.SizeIndex, 4);

        Choose(f, 0);
        ClickAt(f.BBold); // stored before the form closes
        EXPECT_EQ(made.Style, TTextFormatRecord::StyleBold);
        ClickAt(f.Bsize[2]);
        EXPECT_EQ(made.SizeIndex, 2);
        // Must be queued before the click on BFOntCol, which opens the colour dialog.
        driver.Then([](QWidget* modal) {
            auto* colours = qobject_cast<QColorDialog*>(modal);
            ASSERT_TRUE(colours);
            colours->setCurrentColor(QColor(255, 0, 0));
            ClickAt(colours->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        });
        ClickAt(f.BFOntCol);
        // Red sits in the low byte here, while the markup below writes the same colour as #FF0000.
        EXPECT_EQ(made.Color, 0x0000FF);
        const std::string sample = ObjectStore.Page(f.Logic.PreviewPage).Markup();
        // The three tags take 3 + 13 + 20 = 36 characters; SizeIndex 2 appears as SIZE=3.
        EXPECT_EQ(sample.substr(0, 36), "<B><FONT SIZE=3><FONT COLOR=#FF0000>");
        EXPECT_EQ(f.KVPreview1->ShownPage(), f.Logic.PreviewPage);
        QTest::qWait(100);
        SaveScreenshot(f, "FFormato");
        ClickAt(f.Button3);
    });
    EXPECT_EQ(ObjectStore.Page(pages).Status, 3) << "the sample page is free again";
    ASSERT_EQ(fEditt->CBFormato->count(), 1);
    EXPECT_EQ(fEditt->CBFormato->currentText(), "Titoli");
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

TEST_F(TextFormatsForm, RenameAndDeleteWithTheListFollowing) {
    for (const char* name : {"Uno", "Due"}) {
        const int32_t i = AllocObjectSlot(formato);
        ObjectStore.TextFormat(i).Status = 1;
        ObjectStore.TextFormat(i).Name.assign(name);
        ObjectStore.TextFormat(i).Style = TTextFormatRecord::StyleItalic;
    }
    Run([&](TFFormato& f) {
        ASSERT_EQ(f.CBFormato->count(), 2);
        EXPECT_EQ(f.CBFormato->currentIndex(), 0) << "the first is shown";
        EXPECT_TRUE(f.BItal->isChecked());
        Choose(f, 1);
        EXPECT_EQ(f.Etitolo->text(), "Due");
        TypeName(f, "Uno");
        ClickAt(f.BReplace);
        EXPECT_EQ(f.CBFormato->itemText(1), "Uno") << "a rename may repeat a name";
        EXPECT_EQ(ObjectStore.TextFormat(1).Name.str(), "Uno");
        // The answer is set before the click that asks; No must leave the record in use.
        sink.answer(IDNO);
        ClickAt(f.BCancella);
        EXPECT_EQ(ObjectStore.TextFormat(1).Status, 1);
        sink.answer(IDYES);
        ClickAt(f.BCancella);
        EXPECT_EQ(ObjectStore.TextFormat(1).Status, 0);
        // The deleted format keeps its row under the default name, so the other rows don't shift.
        EXPECT_EQ(f.CBFormato->itemText(1).toStdString(), DefaultFormatName);
        EXPECT_EQ(f.CBFormato->currentIndex(), 1);
        EXPECT_FALSE(f.BItal->isChecked());
        ClickAt(f.Button3);
    });
    // One question for each click on BCancella; the rename showed none.
    EXPECT_EQ(sink.shown.size(), 2u);
    ASSERT_EQ(fEditt->CBFormato->count(), 2);
    EXPECT_EQ(fEditt->CBFormato->itemText(1).toStdString(), DefaultFormatName);
}

} // namespace
} // namespace tavo::test
