// The program's editors reach the program's own answers: the main window gives its editor
// every interface, and keys and clicks on the page arrive there.
#include "AppFixture.h"
#include "ModalDriver.h"

#include "app/EditorCommands.h"
#include "app/ProgramMode.h"
#include "document/EditorEngine.h"
#include "document/Layout.h"
#include "document/Messages.h"
#include "document/view/TKVEdit.h"

#include <QLineEdit>
#include <QTest>

#include <cstring>

namespace tavo::test {
namespace {

class EditorWiringTest : public AppTest {
protected:
    TfPrinc& Open() { return OpenFocused(CopySample()); }
    EditorEngine& Engine() { return fPrinc->PageView->Engine(); }
    // The middle of character `ch` of the shown page, on the paint box.
    QPoint PointOf(const char* word) {
        const EditorEngine& e = Engine();
        const char* at = std::strstr(e.Text, word);
        EXPECT_NE(at, nullptr) << word;
        const int ch = at ? static_cast<int>(at - e.Text) + 2 : 1;
        const TLineRecord& r = e.Lines->Lines[LineOfChar(e, ch)];
        return QPoint(e.XPos[ch], (r.Top + r.Bottom) / 2);
    }
    // Clicks the page at `p` on the widget found there, as the mouse does.
    void ClickPage(QPoint p) {
        QWidget* box = fPrinc->PageView->PaintBox();
        QWidget* top = box->window();
        const QPoint at = box->mapTo(top, p);
        QWidget* under = top->childAt(at);
        ASSERT_EQ(under, box) << "the page is under the point";
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(top, at));
    }
    int NotAvailableBoxes() const {
        int n = 0;
        for (const ShownBox& box : sink.shown) n += box.text == NotAvailableYetMessage;
        return n;
    }
};

// Every interface the page's editor holds is the program's one implementation: none is a
// stand-in, none is missing.
TEST_F(EditorWiringTest, ThePagesEditorIsMadeWithTheProgramsOwnImplementation) {
    TfPrinc& w = Open();
    ASSERT_NE(w.PageView, nullptr);
    const EditorApplication& given = w.PageView->Application();
    const EditorApplication& program = w.EditorServices();
    auto* services = dynamic_cast<ProgramEditorServices*>(&program.toolbar);
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(dynamic_cast<ProgramEditorServices*>(&given.toolbar), services);
    EXPECT_EQ(dynamic_cast<ProgramEditorServices*>(&given.objects), services);
    EXPECT_EQ(dynamic_cast<ProgramEditorServices*>(&given.clipboard), services);
    EXPECT_EQ(dynamic_cast<ProgramEditorServices*>(&given.editing), services);
    EXPECT_EQ(dynamic_cast<ProgramEditorServices*>(&given.window), services);
    EXPECT_EQ(w.LastActiveEditor, w.PageView) << "the window heard of its editor's activation";
    EXPECT_TRUE(given.window.CaretMarksWanted(*w.PageView));
}

// Backspace and Delete reach the program's deletion: each takes one character.
TEST_F(EditorWiringTest, BackspaceAndDeleteReachTheProgramsClipboardCommands) {
    TfPrinc& w = Open();
    ASSERT_EQ(ProgramMode, EditorMode);
    ASSERT_EQ(WritingMode, 1);
    ClickPage(PointOf("Questo"));
    sink.shown.clear();
    // The caret stands before the 'e' of "Questo".
    QTest::keyClick(w.Edit1, Qt::Key_Delete);
    EXPECT_NE(std::strstr(Engine().Text, ">Qusto "), nullptr) << Engine().Text;
    QTest::keyClick(w.Edit1, Qt::Key_Backspace);
    EXPECT_NE(std::strstr(Engine().Text, ">Qsto "), nullptr) << Engine().Text;
    EXPECT_EQ(NotAvailableBoxes(), 0) << sink.lastText();
}

// A click on a page link in reader view shows that page; a click on a link to the
// network reaches the link commands: web browsing is off, so the fetch dialog opens on the
// address.
TEST_F(EditorWiringTest, AClickOnALinkInReaderViewFollowsIt) {
    TfPrinc& w = Open();
    w.Modolettore1Click();
    QTest::qWait(50);
    ASSERT_EQ(ProgramMode, ReaderView);
    ASSERT_NE(w.PageView, nullptr);
    sink.shown.clear();
    const int16_t cover = CurrentPage;
    {
        ModalDriver driver;
        driver.Then(CheckEditThenPress("fPrendi", "Efile", "http://www.example.org/", "Button1"));
        ClickPage(PointOf("example.org"));
    }
    ClickPage(PointOf("pagina con l'immagine"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return CurrentPage != cover; }, 2000));
    EXPECT_NE(std::strstr(Engine().Text, "Un'immagine nel testo"), nullptr);
    EXPECT_EQ(NotAvailableBoxes(), 0) << "the links were followed without a message";
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

} // namespace
} // namespace tavo::test
