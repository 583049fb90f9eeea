// The main window's symbol, floating frame and text formats commands on the page on show:
// the character typed at the caret, the frame's tag placed there.
#include "AppFixture.h"
#include "ModalDriver.h"
#include "MouseAtPlace.h"

#include "app/DialogCommands.h"
#include "app/TFFloatFr.h"
#include "app/TFFormato.h"
#include "app/TFInsSym.h"
#include "app/logic/AppMessages.h"
#include "document/Layout.h"
#include "document/Records.h"
#include "document/view/TKVEdit.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cstring>

namespace tavo::test {
namespace {

class DialogCommands : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The tests click in the page and read the caret, so the window has to be shown, active
        // and laid out first; the sample opens on its cover.
        OpenFocused(CopySample());
    }
    EditorEngine& Engine() { return fPrinc->PageView->Engine(); }
    int IndexOf(const char* text) {
        // The offset counts the characters of the markup, tags included, not just those seen on
        // the page.
        const char* at = std::strstr(Engine().Text, text);
        return at ? static_cast<int>(at - Engine().Text) : -1;
    }
    // The caret put in front of `word` with the mouse.
    int CaretBefore(const char* word) {
        // Position 0 is refused along with -1, so the word must have something in front of it.
        const int ch = IndexOf(word);
        EXPECT_GT(ch, 0) << word;
        const EditorEngine& e = Engine();
        // The click goes to the left edge of the character and half-way down its line, so that the
        // caret falls before the character and not after it.
        const TLineRecord& r = e.Lines->Lines[LineOfChar(e, ch)];
        QTest::mouseClick(fPrinc->PageView->PaintBox(), Qt::LeftButton, {},
                          QPoint(e.XPos[ch], (r.Top + r.Bottom) / 2));
        // The engine is held by reference, so this reads the caret as the click left it. The tests
        // then expect inserted text at the offset returned.
        EXPECT_EQ(e.CaretState.CaretChar, ch);
        return ch;
    }
    // A form of another class gives null and a failure naming the form that did appear; the caller
    // must check the result before using it.
    template <class Form> static Form* Shown(QWidget* modal) {
        auto* form = qobject_cast<Form*>(modal);
        EXPECT_TRUE(form) << modal->objectName().toStdString();
        return form;
    }
    // Each step is queued with Then before the command that opens the dialog, because the command
    // comes back only when the dialog has closed.
    ModalDriver driver;
};

TEST_F(DialogCommands, TheSymbolChosenIsTypedAtTheCaret) {
    const int at = CaretBefore("Questo");
    driver.Then([](QWidget* modal) {
        TFInsSym* form = Shown<TFInsSym>(modal);
        ASSERT_TRUE(form);
        // "#", column 3 of the first row.
        ClickItemAtItsPlace(form->StringGrid1, form->StringGrid1->model()->index(0, 3));
        ClickAt(form->Button2);
    });
    InsertSymbolCommand(*fPrinc);
    // The symbol takes the word's old offset and pushes the word one character on, so the caret
    // belongs at at + 1, between the two.
    EXPECT_EQ(IndexOf("#Questo"), at);
    EXPECT_EQ(Engine().CaretState.CaretChar, at + 1);
    EXPECT_EQ(fPrinc->DocumentModified, 1);

    // Cancelled: nothing typed.
    driver.Then([](QWidget* modal) { ClickAt(Shown<TFInsSym>(modal)->Button1); });
    InsertSymbolCommand(*fPrinc);
    // A second symbol would make "##Questo" and move this match to at + 1, so the same offset
    // shows that nothing was added.
    EXPECT_EQ(IndexOf("#Questo"), at);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

TEST_F(DialogCommands, ANewFloatingFrameIsPlacedAtTheCaret) {
    const int at = CaretBefore("Questo");
    driver.Then([](QWidget* modal) {
        TFFloatFr* form = Shown<TFFloatFr>(modal);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->Logic.CallingPage, 0) << "the page of the active editor";
        // Rows of the list stand for page numbers here: row 2 is read back below as page 2.
        ClickItemAtItsPlace(form->LImmSfondo, form->LImmSfondo->model()->index(2, 0));
        ClickAt(form->BOkay);
    });
    NewFloatingFrameCommand(*fPrinc);
    // Asserted, not just expected, because the checks below read record 0.
    ASSERT_EQ(ObjectStore.Count(inputStat), 1);
    const std::string tag = MakeObjectTag(MakeObjectRef(inputStat, 0));
    // The frame is the first record of its kind, so its tag can be built from index 0 and looked
    // for in front of the word.
    EXPECT_EQ(IndexOf((tag + "Questo").c_str()), at);
    const TFormFieldRecord& frame = ObjectStore.FormField(0);
    EXPECT_EQ(frame.Subtype, TFormFieldRecord::FloatingFrame);
    EXPECT_EQ(ObjectStore.FormField(0).FramePageShown(), 2);

    // Its properties: shown again with what it holds, the page shown again after OK.
    driver.Then([](QWidget* modal) {
        TFFloatFr* form = Shown<TFFloatFr>(modal);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->LImmSfondo->currentRow(), 2);
        ClickItemAtItsPlace(form->LImmSfondo, form->LImmSfondo->model()->index(1, 0));
        ClickAt(form->BOkay);
    });
    // This command takes the frame's reference and not the caret. Row 2 found selected shows that
    // the form was filled from the record, and choosing row 1 must then change that same record.
    FloatingFramePropertiesCommand(*fPrinc, MakeObjectRef(inputStat, 0));
    EXPECT_EQ(ObjectStore.FormField(0).FramePageShown(), 1);
    // Shown again, the page was stored first: the record holds the frame's tag.
    EXPECT_NE(std::strstr(ObjectStore.Page(0).Markup(), (tag + "Questo").c_str()), nullptr);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

TEST_F(DialogCommands, WithoutAnEditorTheCommandsSaySo) {
    // No dialog step is queued: with no active editor both commands must return with a message
    // before any form opens.
    ActiveEditor = nullptr;
    InsertSymbolCommand(*fPrinc);
    NewFloatingFrameCommand(*fPrinc);
    // One box for each command; asserted so that the loop below cannot pass on an empty list.
    ASSERT_EQ(sink.shown.size(), 2u);
    for (const auto& box : sink.shown) EXPECT_EQ(box.text, NoEditableWindowMessage);
}

TEST_F(DialogCommands, TextFormatsOpenAndCloseFromTheMainWindow) {
    driver.Then([](QWidget* modal) {
        TFFormato* form = Shown<TFFormato>(modal);
        ASSERT_TRUE(form);
        ClickAt(form->BCreaNuovo);
        ClickAt(form->Button3);
    });
    TextFormatsCommand(*fPrinc);
    // The form's new format must outlast the form, so the store is checked after the command has
    // returned, and the count before record 0 is read.
    ASSERT_EQ(ObjectStore.Count(formato), 1);
    EXPECT_EQ(ObjectStore.TextFormat(0).Name.str(), "Oggetto");
}

} // namespace
} // namespace tavo::test
