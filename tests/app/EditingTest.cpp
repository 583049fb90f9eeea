// Typing, selecting, dragging and searching through the real main window and editor.
#include "AppFixture.h"
#include "MouseAtPlace.h"
#include "ScreenPaint.h"
#include "Screenshots.h"

#include "app/ProgramMode.h"
#include "app/SearchReplace.h"
#include "app/TfCerca.h"
#include "app/TfYesNoPos.h"
#include "document/EditorInput.h"
#include "document/Layout.h"
#include "document/Messages.h"
#include "document/PageSearch.h"
#include "document/Records.h"
#include "document/TextInsertion.h"
#include "document/view/EditorInputView.h"
#include "document/view/TKVEdit.h"
#include "platform/Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstring>
#include <string>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

class EditingTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        sample = CopySample();
    }
    TfPrinc& Open() { return OpenFocused(sample); }
    EditorEngine& Engine() { return fPrinc->PageView->Engine(); }
    QWidget* PaintBox() { return fPrinc->PageView->PaintBox(); }
    int IndexOf(const char* word) {
        const char* at = std::strstr(Engine().Text, word);
        return at ? static_cast<int>(at - Engine().Text) : -1;
    }
    QPoint PointOf(int ch) {
        const EditorEngine& e = Engine();
        const TLineRecord& r = e.Lines->Lines[LineOfChar(e, ch)];
        return QPoint(e.XPos[ch], (r.Top + r.Bottom) / 2);
    }
    // Runs `action` on the next modal dialog as soon as it is shown.
    static void WhenShown(const std::function<void()>& action) {
        QTimer::singleShot(0, [action] { action(); });
    }
    // Runs `action` once `window` is on screen (a dialog that another one opens).
    static void WhenVisible(QWidget* window, const std::function<void()>& action, int tries = 200) {
        QTimer::singleShot(10, [=] {
            if (window->isVisible() || tries == 0) action();
            else WhenVisible(window, action, tries - 1);
        });
    }
    void SetPageText(int page, const std::string& text) {
        ObjectStore.Page(page).SetStoredText(text + '\0');
    }
    // Opens the search dialog with `word` (and a replacement) and presses `button`.
    void Search(TfPrinc& w, const char* word, const char* button, const char* replacement = "",
                bool noConfirmation = true) {
        WhenShown([=] {
            fCerca->Ecerca->setText(ToQString(word));
            fCerca->Esost->setText(ToQString(replacement));
            fCerca->CB->setChecked(noConfirmation);
            PressDialogButton(fCerca->findChild<QPushButton*>(button));
        });
        RunSearchDialog(w);
    }
    void Shoot(const std::string& name) { SaveScreenshot(*fPrinc, name); }
    // Page 1 shown, its first "gatto" of two replaced by "cane" without asking.
    void ReplaceTheFirstCat(TfPrinc& w) {
        SetPageText(1, "Un gatto e un altro gatto.<BR>");
        w.ShowPage(1, true, true, true);
        Search(w, "gatto", "BSost", "cane", true);
        ASSERT_GT(IndexOf("Un cane e un altro gatto."), 0);
    }

    std::string sample;
};

// The drag moves the word through the program's clipboard commands (the order of the
// drag's steps is the engine's test).
TEST_F(EditingTest, AWordTypedSelectedAndDraggedReachesTheClipboardAndIsStored) {
    TfPrinc& w = Open();
    ASSERT_EQ(WritingMode, 1);
    const int q = IndexOf("Questo");
    ASSERT_GT(q, 0);
    QTest::mouseClick(PaintBox(), Qt::LeftButton, {}, PointOf(q));
    EXPECT_EQ(Engine().CaretState.CaretChar, q);
    // Typed through the main window, each key shows what a paint of the whole page gives.
    for (const char k : std::string("Zibibbo ")) {
        QTest::keyClick(w.Edit1, k);
        QApplication::processEvents();
        EXPECT_TRUE(test::ScreenShowsWholePaint(*fPrinc->PageView)) << "after typing " << k;
    }
    ASSERT_EQ(IndexOf("Zibibbo Questo"), q);
    EXPECT_EQ(Engine().CaretState.CaretChar, q + 8);

    // Select the word with the mouse.
    QTest::mousePress(PaintBox(), Qt::LeftButton, {}, PointOf(q));
    QTest::mouseMove(PaintBox(), PointOf(q + 7));
    QTest::mouseRelease(PaintBox(), Qt::LeftButton, {}, PointOf(q + 7));
    ASSERT_TRUE(Engine().HasSelection);
    EXPECT_EQ(Engine().CaretState.CaretChar, q);
    EXPECT_EQ(Engine().CaretState.AnchorChar, q + 7);
    Shoot("editor_selection");

    // Drag it in front of "grassetto": copied, pasted at the drop, deleted where it was.
    const int g = IndexOf("grassetto");
    sink.shown.clear();
    QTest::mousePress(PaintBox(), Qt::LeftButton, {}, PointOf(q + 2));
    ASSERT_TRUE(Engine().DraggingSelection);
    QTest::mouseMove(PaintBox(), PointOf(g));
    QTest::mouseRelease(PaintBox(), Qt::LeftButton, {}, PointOf(g));
    EXPECT_FALSE(Engine().DraggingSelection);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
    EXPECT_EQ(IndexOf("Zibibbo Questo"), -1);
    const int moved = IndexOf("Zibibbo");
    EXPECT_GT(moved, IndexOf("testo <B>"));
    EXPECT_LT(moved, IndexOf("grassetto"));
    EXPECT_EQ(std::strstr(Engine().Text + moved + 1, "Zibibbo"), nullptr) << "moved, not copied";
    EXPECT_EQ(w.DocumentModified, 1);

    ASSERT_TRUE(w.Salva1Click());
    w.RunFileDialog = [this](const FileDialogRequest&) {
        return std::optional<std::string>(sample);
    };
    w.Carica1Click();
    QTest::qWait(350);
    const std::string stored = ObjectStore.Page(0).Markup();
    EXPECT_NE(stored.find("Zibibbo"), std::string::npos);
    EXPECT_EQ(stored.find("Zibibbo Questo"), std::string::npos);
}

TEST_F(EditingTest, ACaretAndASelectionOnThePage) {
    TfPrinc& w = Open();
    const int q = IndexOf("grassetto");
    QTest::mousePress(PaintBox(), Qt::LeftButton, {}, PointOf(q));
    QTest::mouseMove(PaintBox(), PointOf(q + 9));
    QTest::mouseRelease(PaintBox(), Qt::LeftButton, {}, PointOf(q + 9));
    ASSERT_TRUE(Engine().HasSelection);
    QTest::qWait(50);
    EXPECT_TRUE(Engine().SelectionDrawn);
    Shoot("page_with_selection");
    QTest::mouseClick(PaintBox(), Qt::LeftButton, {}, PointOf(IndexOf("corsivo") + 3));
    QTest::qWait(50);
    EXPECT_TRUE(Engine().CaretDrawn);
    EXPECT_TRUE(w.PageView->BlinkTimer()->isActive());
    Shoot("page_with_caret");
}

// The share of a band of the paint box drawn dark: a highlighted span (dark paper)
// against plain text (dark only where its strokes are).
double DarkShare(const QImage& image, const QRect& band) {
    int dark = 0, all = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x, ++all)
            if (qGray(image.pixel(x, y)) < 100) ++dark;
    return all ? double(dark) / all : 0;
}

// While a selection is dragged the highlight stays on it; only the drop mark follows.
TEST_F(EditingTest, TheSelectionStaysHighlightedWhileItIsDragged) {
    TfPrinc& w = Open();
    const int q = IndexOf("Questo");
    const int g = IndexOf("grassetto");
    QTest::mousePress(PaintBox(), Qt::LeftButton, {}, PointOf(q));
    QTest::mouseMove(PaintBox(), PointOf(q + 6));
    QTest::mouseRelease(PaintBox(), Qt::LeftButton, {}, PointOf(q + 6));
    ASSERT_TRUE(Engine().HasSelection);

    QTest::mousePress(PaintBox(), Qt::LeftButton, {}, PointOf(q + 3));
    ASSERT_TRUE(Engine().DraggingSelection);
    QTest::mouseMove(PaintBox(), PointOf(g));
    ASSERT_TRUE(Engine().DropMarkDrawn);
    const QImage shown = PaintBox()->grab().toImage();
    const EditorEngine& e = Engine();
    const TLineRecord& line = e.Lines->Lines[LineOfChar(e, q)];
    auto band = [&](int from, int to) {
        return QRect(e.XPos[from] + 1, line.Top + 1, e.XPos[to] - e.XPos[from] - 2,
                     line.Bottom - line.Top - 2);
    };
    EXPECT_GT(DarkShare(shown, band(q, q + 6)), 0.5);     // "Questo", all of it
    EXPECT_LT(DarkShare(shown, band(q + 7, g - 1)), 0.3); // between it and the pointer
    Shoot("page_while_dragging_a_selection");
    w.PageView->PaintBox()->grab().save(
        QString::fromStdString(ScreenshotPath("paint_box_while_dragging").string()));
    QTest::mouseRelease(PaintBox(), Qt::LeftButton, {}, PointOf(g));
    EXPECT_FALSE(Engine().DraggingSelection);
}

// Selecting with the pointer below the page's view scrolls down; at the end of the
// page the scroll bar stops at its last position instead of jumping to the top.
TEST_F(EditingTest, AutoScrollStopsAtTheEndOfThePage) {
    TfPrinc& w = Open();
    std::string text;
    for (int i = 0; i < 60; ++i) text += "riga " + std::to_string(i) + "<BR>\n";
    SetPageText(1, text);
    w.ShowPage(1, true, true, true);
    QScrollBar* bar = w.PageView->ScrollBox()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    bar->setValue(bar->maximum() - 30);
    const int top = bar->value();
    const int height = Engine().ScrollBoxHeight;
    QTest::mousePress(PaintBox(), Qt::LeftButton, {}, QPoint(30, top + height / 2));
    QTest::mouseMove(PaintBox(), QPoint(30, top + height - 3));
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(Engine().ScrollPosition, bar->maximum());
    QTest::mouseRelease(PaintBox(), Qt::LeftButton, {}, QPoint(30, top + height - 3));
}

TEST_F(EditingTest, AGlobalSearchFindsAWordOnlyOnTheLastPage) {
    TfPrinc& w = Open();
    const int32_t last = ObjectStore.Count(testoHtml) - 1;
    ASSERT_GT(last, 0);
    SetPageText(last, "<B>Ultima</B> pagina con la parola ornitorinco.<BR>");
    Search(w, "ornitorinco", "Button3");
    EXPECT_EQ(CurrentPage, last);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
    const EditorEngine& e = Engine();
    EXPECT_TRUE(e.HasSelection);
    EXPECT_EQ(std::string(e.Text + e.CaretState.CaretChar, 11), "ornitorinco");
    EXPECT_EQ(w.PageHistory.size() >= 2, true);

    // Searched again from the match, nothing more is found, and the page stays.
    FindNext(w);
    EXPECT_EQ(sink.lastText(), "Parola \"ornitorinco\" non trovata");
    EXPECT_EQ(CurrentPage, last);

    // A search for nothing (blanks only) is refused instead of running for ever.
    Search(w, "   ", "Button3");
    EXPECT_EQ(sink.lastText(), EmptySearchMessage);
}

TEST_F(EditingTest, ReplacingAcrossPagesWithAndWithoutConfirmation) {
    TfPrinc& w = Open();
    const int32_t last = ObjectStore.Count(testoHtml) - 1;
    ASSERT_GE(last, 2);
    SetPageText(1, "Un gatto qui.<BR>");
    SetPageText(last, "Un gatto e un altro gatto.<BR>");

    Search(w, "gatto", "BSostG", "cane", true);
    EXPECT_EQ(CurrentPage, 1);
    EXPECT_GT(IndexOf("Un cane qui."), 0);
    EXPECT_EQ(w.DocumentModified, 1);
    int key = KeyF3;
    HandleKeyDown(Engine(), key, 0);
    EXPECT_EQ(CurrentPage, last);
    EXPECT_GT(IndexOf("Un cane e un altro gatto."), 0);
    // The page left behind keeps its replacement.
    EXPECT_NE(std::string(ObjectStore.Page(1).Markup()).find("Un cane qui."), std::string::npos);

    // Asking each time: No keeps the text but selects it, Yes replaces. The question
    // stands in the screen's top-left corner on every show, even after being moved.
    const QPoint corner = QGuiApplication::primaryScreen()->geometry().topLeft();
    QPoint shownAt;
    fCerca->CB->setChecked(false);
    fYesNoPos->move(corner + QPoint(200, 150));
    WhenShown([&] {
        shownAt = fYesNoPos->pos();
        PressDialogButton(fYesNoPos->BNo);
    });
    FindNext(w);
    EXPECT_EQ(shownAt, corner);
    EXPECT_GT(IndexOf("altro gatto."), 0);
    EXPECT_EQ(std::string(Engine().Text + Engine().CaretState.CaretChar, 5), "gatto");
    EXPECT_TRUE(Engine().HasSelection);
    Engine().CaretState.CaretChar = static_cast<int16_t>(IndexOf("Un cane"));
    fYesNoPos->move(corner + QPoint(200, 150));
    WhenShown([&] {
        shownAt = fYesNoPos->pos();
        PressDialogButton(fYesNoPos->BSi);
    });
    FindNext(w);
    EXPECT_EQ(shownAt, corner);
    EXPECT_GT(IndexOf("altro cane."), 0);
}

TEST_F(EditingTest, ReaderViewRepeatsTheSearchWithoutTheReplacement) {
    TfPrinc& w = Open();
    ReplaceTheFirstCat(w);

    w.Modolettore1Click();
    ASSERT_EQ(ProgramMode, ReaderView);
    w.DocumentModified = 0;
    int key = KeyF3;
    HandleKeyDown(Engine(), key, 0);
    EXPECT_GT(IndexOf("Un cane e un altro gatto."), 0);
    EXPECT_EQ(std::string(Engine().Text + Engine().CaretState.CaretChar, 5), "gatto");
    EXPECT_TRUE(Engine().HasSelection);
    EXPECT_EQ(w.DocumentModified, 0);
}

TEST_F(EditingTest, AReplacementRefusedOnAFullPageKeepsTheFoundWord) {
    TfPrinc& w = Open();
    // Filler up to a few characters short of the page's limit, so a replacement
    // longer than the found word has no room.
    std::string text = "Un gatto qui.<BR>\n";
    while (text.size() + 10 < LayoutTextLimit - 8) text += "riempitivo";
    text.append(LayoutTextLimit - 8 - text.size(), 'x');
    SetPageText(1, text);
    w.ShowPage(1, true, true, true);
    ASSERT_GE(Engine().Lines->TextLength + 8, LayoutTextLimit);
    w.DocumentModified = 0;

    Search(w, "gatto", "BSost", "canarino", true);
    EXPECT_EQ(sink.lastText(), PageSizeMessage);
    EXPECT_GT(IndexOf("Un gatto qui."), 0);
    EXPECT_EQ(std::string(Engine().Text + Engine().CaretState.CaretChar, 5), "gatto");
    EXPECT_TRUE(Engine().HasSelection);
    EXPECT_EQ(w.DocumentModified, 0);
    w.StoreAllPages();
    EXPECT_NE(std::string(ObjectStore.Page(1).Markup()).find("Un gatto qui."), std::string::npos);
}

// Every button of the search dialog is pressed at its place, in editor mode (with
// the replacement panel) and in reader view (without it); cancelling searches nothing.
TEST_F(EditingTest, TheSearchDialogsButtonsArePressedAtTheirPlacesInEitherMode) {
    TfPrinc& w = Open();
    for (bool editor : {true, false}) {
        if (!editor) w.Modolettore1Click();
        WhenShown([&] {
            EXPECT_EQ(FromQString(fCerca->windowTitle()), editor ? "Cerca - sostituisci" : "Cerca");
            EXPECT_EQ(fCerca->PSost->isVisible(), editor);
            for (QPushButton* b : fCerca->findChildren<QPushButton*>()) {
                if (!b->isVisible()) continue;
                const QPoint centre = b->mapTo(fCerca, b->rect().center());
                EXPECT_EQ(fCerca->childAt(centre), b) << FromQString(b->text());
                EXPECT_TRUE(fCerca->rect().contains(b->mapTo(fCerca, b->rect().bottomRight())))
                    << FromQString(b->text());
            }
            SaveScreenshot(*fCerca, editor ? "search_dialog_editor" : "search_dialog_reader");
            fCerca->Ecerca->setText(ToQString("a < b"));
            EXPECT_EQ(PressDialogButton(fCerca->Button2), fCerca->Button2);
        });
        RunSearchDialog(w);
        EXPECT_FALSE(fCerca->isVisible()) << editor;
        // Cancelling still takes the typed text in its markup form, and searches nothing.
        EXPECT_EQ(fCerca->EscapedSearchText.str(), "a&lt;b");
        EXPECT_EQ(SearchAllPages, 0);
        EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
    }
    ActiveEditor = nullptr;
    RunSearchDialog(w);
    EXPECT_EQ(sink.lastText(), "Seleziona una finestra!");
}

// A search reaches the first word of a page: of the page on show when its caret
// stands at the start, and of each page that the search moves on to.
TEST_F(EditingTest, TheSearchFindsTheFirstWordOfEachPage) {
    TfPrinc& w = Open();
    const int32_t last = ObjectStore.Count(testoHtml) - 1;
    ASSERT_GE(last, 2);
    SetPageText(CurrentPage, "ornitorinco in copertina.<BR>");
    SetPageText(1, "ornitorinco nella pagina uno.<BR>");
    SetPageText(last, "<B>ornitorinco</B> in fondo.<BR>");
    w.ShowPage(CurrentPage, false, false, false);
    ASSERT_EQ(Engine().CaretState.CaretChar, 1);

    const int32_t cover = CurrentPage;
    Search(w, "ornitorinco", "Button3");
    for (int32_t page : {cover, int32_t(1), last}) {
        EXPECT_EQ(CurrentPage, page);
        const EditorEngine& e = Engine();
        EXPECT_TRUE(e.HasSelection) << page;
        EXPECT_EQ(e.CaretState.CaretChar, IndexOf("ornitorinco")) << page;
        QTest::keyClick(w.Edit1, Qt::Key_F3);
    }
    EXPECT_TRUE(sink.shown.empty() || sink.lastText() == "Parola \"ornitorinco\" non trovata")
        << sink.lastText();
}

// "Sostituisco?" is asked with the match selected and scrolled into view.
TEST_F(EditingTest, TheReplacementIsAskedWithTheMatchSelectedAndShown) {
    TfPrinc& w = Open();
    std::string text;
    for (int i = 0; i < 80; ++i) text += "riga " + std::to_string(i) + "<BR>\n";
    SetPageText(1, text + "ecco il gatto.<BR>");
    w.ShowPage(1, true, true, true);
    ASSERT_EQ(w.PageView->VerticalScrollPosition(), 0);

    bool selected = false, inView = false;
    WhenShown([&] {
        fCerca->Ecerca->setText(ToQString("gatto"));
        fCerca->Esost->setText(ToQString("cane"));
        fCerca->CB->setChecked(false);
        WhenVisible(fYesNoPos, [&] {
            QTest::qWait(50);
            const EditorEngine& e = Engine();
            const TCaretRecord& c = e.CaretState;
            selected = e.HasSelection && e.SelectionDrawn &&
                       std::string(e.Text + c.CaretChar, e.Text + c.AnchorChar) == "gatto";
            const TLineRecord& line = e.Lines->Lines[c.CaretLine];
            const int top = w.PageView->VerticalScrollPosition();
            inView = top > 0 && line.Top >= top && line.Bottom <= top + e.ScrollBoxHeight;
            PressDialogButton(fYesNoPos->BNo);
        });
        PressDialogButton(fCerca->BSost);
    });
    RunSearchDialog(w);
    EXPECT_TRUE(selected);
    EXPECT_TRUE(inView);
    EXPECT_GT(IndexOf("ecco il gatto."), 0);
}

// A new or opened hypertext starts without the last search: F3 finds nothing old.
TEST_F(EditingTest, TheSearchAndItsReplacementEndWithTheHypertext) {
    TfPrinc& w = Open();
    ReplaceTheFirstCat(w);
    w.DocumentModified = 0;

    w.RunFileDialog = [this](const FileDialogRequest&) {
        return std::optional<std::string>(sample);
    };
    w.Carica1Click();
    QTest::qWait(350);
    EXPECT_TRUE(SearchText.empty());
    EXPECT_TRUE(ReplacementText.empty());

    Search(w, "gatto", "BSost", "cane", true);
    w.Nuovo1Click();
    QTest::qWait(350);
    EXPECT_TRUE(SearchText.empty());
    EXPECT_TRUE(ReplacementText.empty());
    SetPageText(0, "Un gatto.<BR>");
    w.ShowPage(0, false, false, false);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Edit1->setFocus();
    QTest::keyClick(w.Edit1, Qt::Key_F3);
    EXPECT_GT(IndexOf("Un gatto."), 0);
    EXPECT_FALSE(Engine().HasSelection);
}

// Ctrl+Q opens the search from the menu bar: with the replacement in editor
// mode, without it in reader view.
TEST_F(EditingTest, CtrlQOpensTheSearchOfTheMode) {
    TfPrinc& w = Open();
    for (bool editor : {true, false}) {
        if (!editor) {
            w.Modolettore1Click();
            w.activateWindow(); // as the user's click on it would
            QTest::qWait(50);
        }
        EXPECT_EQ(w.Cercasostituisci1->isVisible(), editor);
        EXPECT_EQ(w.Cerca2->isVisible(), !editor);
        bool shown = false;
        WhenShown([&] {
            shown = fCerca->isVisible();
            EXPECT_EQ(FromQString(fCerca->windowTitle()), editor ? "Cerca - sostituisci" : "Cerca");
            EXPECT_EQ(fCerca->PSost->isVisible(), editor);
            PressDialogButton(fCerca->Button2);
        });
        QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_TRUE(shown) << editor;
    }
}

// Keys as the user types them: into Edit1, which holds the focus under the page.
class KeyboardTest : public EditingTest {
protected:
    std::string PageText() { return std::string(Engine().Text, Engine().Lines->TextLength); }
};

// The menus' shortcuts reach their commands from the page, also where the
// platform's line edit has its own use for the key (Ctrl+E is end of line on X11).
TEST_F(KeyboardTest, TheMenuShortcutsWorkFromThePage) {
    TfPrinc& w = Open();
    ASSERT_EQ(QApplication::focusWidget(), w.Edit1);
    const std::string before = PageText();

    QTest::keyClick(w.Edit1, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(ProgramMode, ReaderView);
    QTest::keyClick(w.Edit1, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(ProgramMode, EditorMode);
    QTest::qWait(350);
    w.activateWindow(); // the tool bar came up in front, as the user's click on the page undoes
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Edit1->setFocus();

    bool searchShown = false;
    WhenShown([&] {
        searchShown = fCerca->isVisible();
        fCerca->reject();
    });
    QTest::keyClick(w.Edit1, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(searchShown);
    w.activateWindow(); // offscreen, no window becomes active again after a dialog
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Edit1->setFocus();

    w.DocumentModified = 1;
    fs::last_write_time(sample, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const auto written = fs::last_write_time(sample);
    QTest::keyClick(w.Edit1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w.DocumentModified, 0);
    EXPECT_GT(fs::last_write_time(sample), written);

    EXPECT_EQ(PageText(), before);
    EXPECT_TRUE(w.Edit1->text().isEmpty());
}

// Only plain characters are typed: a chord with Ctrl, Alt or Meta, and a key whose
// character is a control character (DEL, Escape), put nothing into the page. (Delete itself
// deletes: the clipboard test's.)
TEST_F(KeyboardTest, ChordsAndControlCharactersTypeNothing) {
    TfPrinc& w = Open();
    const int q = IndexOf("Questo");
    QTest::mouseClick(PaintBox(), Qt::LeftButton, {}, PointOf(q));
    ASSERT_EQ(Engine().CaretState.CaretChar, q);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text; // the character the key gives, as the platform sends it
    } keys[] = {
        {Qt::Key_X, Qt::AltModifier, "x"},
        {Qt::Key_X, Qt::MetaModifier, "x"},
        {Qt::Key_X, Qt::ControlModifier, "\x18"},
        {Qt::Key_X, Qt::ControlModifier | Qt::AltModifier, "x"},
        {Qt::Key_unknown, Qt::NoModifier, "\x7F"},
        {Qt::Key_Escape, Qt::NoModifier, "\x1B"},
    };
    const std::string before = PageText();
    for (const auto& k : keys) {
        if (k.key != Qt::Key_unknown) QTest::keyClick(w.Edit1, k.key, k.modifiers);
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, QString::fromLatin1(k.text));
        QApplication::sendEvent(w.Edit1, &press);
        EXPECT_EQ(PageText(), before) << k.key << " " << k.modifiers.toInt();
    }
    EXPECT_EQ(PageText().find('\x7F'), std::string::npos);
    // A chord that is the editor's own still reaches it: Ctrl+Right, a word on.
    QTest::keyClick(w.Edit1, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Engine().CaretState.CaretChar, q + 7);
    QTest::keyClick(w.Edit1, Qt::Key_X);
    EXPECT_EQ(IndexOf("Questo x\xE8"), q);
}
// End on the page's last line, then typing: the text goes in front of the closing
// break, which stays the only one.
TEST_F(KeyboardTest, EndOnTheLastLineThenTypingAddsNoLine) {
    TfPrinc& w = Open();
    SetPageText(1, "c<BR>");
    w.ShowPage(1, true, true, true);
    QTest::mouseClick(PaintBox(), Qt::LeftButton, {}, PointOf(1));
    QTest::keyClick(w.Edit1, Qt::Key_End);
    QTest::keyClicks(w.Edit1, "x");
    EXPECT_EQ(PageText(), std::string("\ncx<BR>\0", 8));
    w.StoreAllPages();
    EXPECT_EQ(std::string(ObjectStore.Page(1).Markup()), "\ncx<BR>");
}

} // namespace
} // namespace tavo::test
