// Copy, cut, paste, delete and the double click through the main window's own editor,
// with the keys and the mouse, on the system clipboard.
#include "AppFixture.h"
#include "Screenshots.h"

#include "app/TfPrinc.h"
#include "app/logic/ClipboardText.h"
#include "document/EditorInput.h"
#include "document/NormalizeMarkup.h"
#include "document/ObjectStore.h"
#include "document/Records.h"
#include "document/SelectionEditing.h"
#include "document/view/TKVEdit.h"
#include "platform/Text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <cstring>

namespace tavo::test {
namespace {

class ClipboardTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        sample = CopySample();
        QGuiApplication::clipboard()->clear();
    }
    TfPrinc& Open() { return OpenFocused(sample); }
    EditorEngine& Engine() { return fPrinc->PageView->Engine(); }
    std::string Text() { return Engine().Text; }
    int IndexOf(const char* word, int from = 0) {
        const char* at = std::strstr(Engine().Text + from, word);
        return at ? static_cast<int>(at - Engine().Text) : -1;
    }
    // The paint box under the point of character `ch`, as the mouse finds it.
    QWidget* Under(int ch, QPoint& local) {
        const EditorEngine& e = Engine();
        const TLineRecord& r = e.Lines->Lines[LineOfChar(e, ch)];
        QWidget* box = fPrinc->PageView->PaintBox();
        QWidget* top = box->window();
        const QPoint at = box->mapTo(top, QPoint(e.XPos[ch], (r.Top + r.Bottom) / 2));
        QWidget* under = top->childAt(at);
        EXPECT_EQ(under, box) << "the page is under the point";
        local = under->mapFrom(top, at);
        return under;
    }
    void ClickAt(int ch) {
        QPoint p;
        QWidget* w = Under(ch, p);
        QTest::mouseClick(w, Qt::LeftButton, {}, p);
    }
    void SelectWithTheMouse(int from, int to) {
        QPoint a;
        QPoint b;
        QWidget* w = Under(from, a);
        Under(to, b);
        QTest::mousePress(w, Qt::LeftButton, {}, a);
        QTest::mouseMove(w, b);
        QTest::mouseRelease(w, Qt::LeftButton, {}, b);
        ASSERT_TRUE(Engine().HasSelection);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(fPrinc->Edit1, key, modifiers);
    }
    std::string Selected() {
        const TCaretRecord& c = Engine().CaretState;
        if (!Engine().HasSelection) return {};
        return std::string(Engine().Text + c.CaretChar, Engine().Text + c.AnchorChar);
    }
    // The text the system clipboard holds, in the documents' code page.
    static std::string Clipboard() { return FromQString(QGuiApplication::clipboard()->text()); }

    std::string sample;
};

TEST_F(ClipboardTest, FormattedTextCopiedIsPastedInThePageAndInAnotherDocument) {
    TfPrinc& w = Open();
    const int g = IndexOf("grassetto");
    SelectWithTheMouse(g, g + 9);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    const std::string copied = Clipboard();
    ASSERT_EQ(copied.substr(0, ClipboardHeaderLength), ClipboardHeader());
    // The release beyond the word's last letter takes the tag that closes it too.
    std::string markup = "<B><FONT SIZE=3><FONT COLOR=#000000>grassetto</B>";
    EXPECT_EQ(copied.substr(ClipboardMarkupOffset), markup);

    // In the same page, inside the italic word: closed before, the markup as the normalising
    // copy gives it, italic restored after.
    const std::string pasted = "</I></B></TT>" + NormalizeMarkup(markup, true, true);
    ClickAt(IndexOf("rsivo"));
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_NE(IndexOf((pasted + "<FONT COLOR=#000000><FONT SIZE=3><I>rsivo").c_str()), -1)
        << Text();
    EXPECT_EQ(w.DocumentModified, 1);
    SaveScreenshot(w, "clipboard_pasted_in_page");

    // Another document: the same markup at its caret.
    w.DocumentModified = 0;
    w.RunFileDialog = [this](const FileDialogRequest&) {
        return std::optional<std::string>(sample);
    };
    w.Carica1Click();
    QTest::qWait(350);
    w.Edit1->setFocus();
    ASSERT_EQ(IndexOf("</I></B></TT>"), -1);
    ClickAt(IndexOf("prova"));
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_NE(IndexOf((pasted + "<FONT COLOR=#000000><FONT SIZE=3>prova").c_str()), -1) << Text();

    // A plain copy (Ctrl+C) takes the text alone.
    const int q = IndexOf("Questo");
    SelectWithTheMouse(q, q + 6);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "Questo");
}

TEST_F(ClipboardTest, ATableCutAndPastedKeepsItsLayoutAndCellColours) {
    TfPrinc& w = Open();
    w.ShowPage(2, true, true, true);
    QTest::qWait(50);
    w.Edit1->setFocus();
    ASSERT_NE(IndexOf("<$08000000>"), -1) << Text();
    const TTableRecord original = ObjectStore.Table(0);

    SelectWithTheMouse(IndexOf("tabella</B>") + 7, IndexOf("Torna"));
    sink.answer(IDYES);
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(sink.lastText(), DeleteTableQuestion);
    EXPECT_EQ(IndexOf("<$08000000>"), -1) << Text();
    EXPECT_EQ(IndexOf("quattro"), -1);
    EXPECT_EQ(ObjectStore.Table(0).Status, original.Status) << "the cut keeps the record";

    ClickAt(IndexOf("Una"));
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    const int tag = IndexOf("<$08");
    ASSERT_NE(tag, -1) << Text();
    int32_t index = 0;
    uint8_t kind = 0;
    DecodeObjectRef(Engine().Text + tag + 1, index, kind);
    EXPECT_NE(index, 0) << "a copy of the table";
    const TTableRecord& copy = ObjectStore.Table(index);
    EXPECT_EQ(copy.Rows, original.Rows);
    EXPECT_EQ(copy.Columns, original.Columns);
    EXPECT_EQ(copy.ColumnWidths, original.ColumnWidths);
    EXPECT_EQ(copy.CellColors, original.CellColors);
    EXPECT_NE(IndexOf("<I>quattro</I>", tag), -1) << Text();
    SaveScreenshot(w, "clipboard_table_pasted");
}

TEST_F(ClipboardTest, TheDoubleClickSelectsAWordAndBackspaceAndDeleteTakeACharacter) {
    TfPrinc& w = Open();
    QPoint p;
    QWidget* box = Under(IndexOf("ipertesto") + 3, p);
    // A double click as the system delivers it: a click, then the second press as a double
    // click, then its release.
    QTest::mouseClick(box, Qt::LeftButton, {}, p);
    QTest::mouseDClick(box, Qt::LeftButton, {}, p);
    QTest::mouseRelease(box, Qt::LeftButton, {}, p);
    EXPECT_EQ(Selected(), "ipertesto");
    SaveScreenshot(w, "clipboard_word_selected");

    const int q = IndexOf("Questo");
    ClickAt(q + 1);
    Key(Qt::Key_Delete);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(IndexOf("Questo"), -1);
    EXPECT_NE(IndexOf("<FONT SIZE=3>esto"), -1) << Text();
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
    EXPECT_EQ(w.DocumentModified, 1);
}

} // namespace
} // namespace tavo::test
