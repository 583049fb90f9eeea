// Caret, keys, mouse and typing at the engine seam, with fixed-advance text.
#include "FixedAdvanceMeasurer.h"
#include "RecordingEditorSeams.h"
#include "ScriptedMessageSink.h"

#include "document/EditorEngine.h"
#include "document/EditorInput.h"
#include "document/Layout.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"
#include "document/Records.h"
#include "document/TextInsertion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tavo {
namespace {

using Recorder = test::RecordingEditorSeams;

class EditorInputTest : public ::testing::Test {
protected:
    EditorInputTest() {
        editor.Measurer = &measurer;
        editor.ScrollBoxClientWidth = 240; // lines of 200 pixels (20 characters) from x 20
        editor.ScrollBoxHeight = 100;
        EXPECT_TRUE(editor.AllocateBuffers());
        editor.Setup.Mode = ModeEditor;
        editor.Setup.Editing = 1;
        recorder.Attach(editor);
        RefusedBlanks = 0;
        ProgramSettings.Virgolette = true;
        ProgramSettings.FastRedraw = true;
    }

    void Lay(const std::string& markup) {
        std::memcpy(editor.Text, markup.c_str(), markup.size() + 1);
        Relayout(editor);
        editor.CaretState = {1, 1, 0, 0};
    }
    void Caret(int ch) {
        editor.CaretState.CaretChar = editor.CaretState.AnchorChar = static_cast<int16_t>(ch);
        editor.CaretState.CaretLine = editor.CaretState.AnchorLine = LineOfChar(editor, ch);
    }
    int Key(int key, int shift = 0) {
        HandleKeyDown(editor, key, shift);
        return key;
    }
    void Type(const std::string& s) {
        for (char c : s) HandleKeyPress(editor, static_cast<unsigned char>(c));
    }
    std::string Text() const { return editor.Text; }
    int CaretChar() const { return editor.CaretState.CaretChar; }
    // The y in the middle of line i.
    int MidY(int i) const {
        return (editor.Lines->Lines[i].Top + editor.Lines->Lines[i].Bottom) / 2;
    }

    test::FixedAdvanceMeasurer measurer;
    EditorEngine editor;
    Recorder recorder;
    test::ScriptedMessageSink sink;
};

TEST_F(EditorInputTest, StepCaretPassesTagsWithoutWidthAndNamesBlockTags) {
    struct Case {
        const char* markup;
        int from, to;
        const char* name;
        bool atEnd;
    } cases[] = {
        // "\nab<B>cd<BR>": the bold tag is passed, the break is a place of its own.
        {"ab<B>cd<BR>", 3, 6, "Oggetto", false},
        {"ab<B>cd<BR>", 8, 8, "Fine Riga", false},
        {"ab<B>cd<BR>", 10, 12, "Oggetto", true},
        // An object tag stops the caret in front of it.
        {"a<$00000001>b<%>", 2, 2, "Oggetto", false},
        {"a<HR>b", 2, 2, "Riga", false},
        {"a<UL>b", 2, 2, "Tabulaz.", false},
        {"a<LI>b", 2, 2, "Elenco", false},
        {"a<PRE>b", 2, 2, "Preform.", false},
        {"a</UL>b", 2, 2, "Tabulaz.", false},
        {"a<CENTER>b", 2, 2, "Inizio Jus", false},
        {"a<TF>b", 2, 2, "Casella", false},
        {"a<TFX>b", 2, 7, "Oggetto", true}, // only the bare cell tags stop
        {"abc", 4, 4, "Oggetto", true},     // the terminator
        {"abc", -3, 1, "", false},
    };
    for (const auto& c : cases) {
        Lay(c.markup);
        editor.ElementName.assign("");
        int16_t ch = static_cast<int16_t>(c.from);
        bool atEnd = false;
        const int x = StepCaret(editor, ch, LineOfChar(editor, std::max(c.from, 0)), atEnd);
        EXPECT_EQ(ch, c.to) << c.markup << " from " << c.from;
        EXPECT_EQ(x, editor.XPos[c.to]) << c.markup;
        EXPECT_EQ(editor.ElementName.str(), c.name) << c.markup << " from " << c.from;
        EXPECT_EQ(atEnd, c.atEnd) << c.markup << " from " << c.from;
    }
}

TEST_F(EditorInputTest, RightAndLeftStepOverTagsAndObjects) {
    Lay("a<$00000001>b<%>c");
    // "\na<$00000001>b<%>c": a=1, tag 2..12, b=13, link end 14..16, c=17.
    std::vector<int> rights;
    for (int i = 0; i < 4; ++i) {
        Key(KeyRight);
        rights.push_back(CaretChar());
    }
    EXPECT_EQ(rights, (std::vector<int>{2, 13, 17, 18}));
    std::vector<int> lefts;
    for (int i = 0; i < 4; ++i) {
        Key(KeyLeft);
        lefts.push_back(CaretChar());
    }
    EXPECT_EQ(lefts, (std::vector<int>{17, 13, 1, 1}));
}

TEST_F(EditorInputTest, HitTestUsesTheSlackTheBelowRuleAndTiesToTheLaterLine) {
    // Line 0 "aaa<UL>" from x 20; lines 1 and 2 indented to x 60.
    Lay("aaa<UL>bbb<BR>ccc");
    ASSERT_EQ(editor.Lines->LastLine, 2);
    ASSERT_EQ(editor.Lines->Lines[1].Left, 60);
    struct Case {
        int x, y, line, ch;
    } cases[] = {
        {35, MidY(0), 0, 3},   // inside: the first character at or right of x
        {190, MidY(1), 1, 12}, // right of a short line: in front of its break
        {56, 200, 2, 17},      // below the column, within 5 pixels of its left edge
        {50, 200, 0, 4},       // further left only line 0 spans x: the line above
        {-20, MidY(0), 0, 1},  // left of everything: the line's first place
    };
    for (const auto& c : cases) {
        int16_t line = -1;
        const int16_t ch = HitTest(editor, c.x, c.y, line);
        EXPECT_EQ(line, c.line) << c.x << "," << c.y;
        EXPECT_EQ(ch, c.ch) << c.x << "," << c.y;
    }
    // In the margin the least dy*dy/2 + dx*dx wins, the later line on a tie.
    Lay("aaa<BR>bbb<BR>ccc");
    const struct {
        int y, line, ch;
    } margin[] = {
        {15, 1, 9}, // on the border of lines 0 and 1
        {14, 1, 9}, // one pixel into line 0: 1*1/2 truncates to a tie
        {13, 0, 1}, // two pixels into line 0: line 0 is nearer
    };
    for (const auto& c : margin) {
        int16_t line = -1;
        EXPECT_EQ(HitTest(editor, 0, c.y, line), c.ch) << c.y;
        EXPECT_EQ(line, c.line) << c.y;
    }
}

// On a page taller than 46,340 pixels dy*dy no longer fits 32 bits: a click in the
// margin at the top must still pick the top line, not one far down.
TEST_F(EditorInputTest, HitTestOnAPageTallerThan32BitDistancesReach) {
    std::string markup;
    for (int i = 0; i < 600; ++i) markup += "a<BR>";
    Lay(markup);
    ASSERT_GE(editor.Lines->LastLine, 599);
    for (int l = 0; l <= editor.Lines->LastLine + 1; ++l) {
        editor.Lines->Lines[l].Top = l * 100;
        editor.Lines->Lines[l].Bottom = l * 100 + 100;
    }
    const struct { int y, line; } cases[] = {{50, 0}, {30050, 300}, {59950, 599}};
    for (const auto& c : cases) {
        int16_t line = -1;
        HitTest(editor, 0, c.y, line); // left of the lines' x 20
        EXPECT_EQ(line, c.line) << c.y;
    }
}

TEST_F(EditorInputTest, HomeEndWordAndLineMoves) {
    Lay("abc, def ghi<BR>second line here");
    struct Case {
        int start, key, shift, expected;
    } cases[] = {
        {1, KeyRight, CtrlHeld, 6},                     // from a over "abc, " to d
        {6, KeyLeft, CtrlHeld, 5},                      // from d onto the blank before it
        {6, KeyHome, 0, 1},         {6, KeyEnd, 0, 13}, // in front of the break
        {3, KeyDown, 0, 20},                            // same x on the next line
        {20, KeyUp, 0, 3},          {3, KeyUp, 0, 3},   // line 0 has nothing above
        {20, KeyPageDown, 0, 20},                       // the last line has nothing below
        {20, KeyPageUp, 0, 3},
    };
    for (const auto& c : cases) {
        Caret(c.start);
        EXPECT_EQ(Key(c.key, c.shift), 0);
        EXPECT_EQ(CaretChar(), c.expected) << "key " << c.key << " from " << c.start;
        EXPECT_FALSE(editor.HasSelection);
    }
}

TEST_F(EditorInputTest, ShiftArrowsExtendAndShiftUpFinishesWithTheCaretFirst) {
    Lay("abcdef");
    Caret(4);
    Key(KeyShift);
    Key(KeyLeft, ShiftHeld);
    Key(KeyLeft, ShiftHeld);
    EXPECT_TRUE(editor.Selecting);
    HandleKeyUp(editor, KeyShift);
    EXPECT_TRUE(editor.HasSelection);
    EXPECT_FALSE(editor.ShiftDown);
    EXPECT_EQ(editor.CaretState.CaretChar, 2);
    EXPECT_EQ(editor.CaretState.AnchorChar, 4);
    EXPECT_EQ(editor.SavedCaretState.AnchorChar, 4);
    // A plain move drops the selection.
    Key(KeyRight);
    EXPECT_FALSE(editor.HasSelection);
    EXPECT_EQ(editor.CaretState.AnchorChar, editor.CaretState.CaretChar);
}

TEST_F(EditorInputTest, EnterInsertsABreakAndMovesOntoTheNewLine) {
    Lay("abcdef");
    Caret(4);
    EXPECT_EQ(Key(KeyEnter), KeyEnter); // the key is handed back
    EXPECT_EQ(Text(), "\nabc<BR>\ndef");
    EXPECT_EQ(editor.CaretState.CaretLine, 1);
    EXPECT_EQ(CaretChar(), 9);

    // Shift+Enter and navigation insert nothing.
    Key(KeyEnter, ShiftHeld);
    editor.Setup.Editing = 0;
    Key(KeyEnter);
    EXPECT_EQ(Text(), "\nabc<BR>\ndef");
}

TEST_F(EditorInputTest, EnterIsRefusedWhenThePageWouldReachItsLimit) {
    Lay("abc");
    editor.Lines->TextLength = 32435;
    Key(KeyEnter);
    EXPECT_EQ(sink.lastText().substr(0, 40), std::string(PageSizeMessage).substr(0, 40));
    EXPECT_EQ(Text(), "\nabc");
}

TEST_F(EditorInputTest, BackspaceAndDeleteSelectAcrossATagForTheDeletion) {
    Lay("ab<B>cd");
    // "\nab<B>cd": b=2, the tag 3..5, c=6.
    Caret(6);
    Key(KeyBackspace);
    Caret(2);
    Key(KeyDelete);
    ASSERT_EQ(recorder.deleted.size(), 2u);
    EXPECT_EQ(recorder.deleted[0].CaretChar, 2);
    EXPECT_EQ(recorder.deleted[0].AnchorChar, 6);
    EXPECT_EQ(recorder.deleted[1].CaretChar, 2);
    EXPECT_EQ(recorder.deleted[1].AnchorChar, 6);
    // Shift+Delete cuts; outside writing neither key deletes.
    Key(KeyDelete, ShiftHeld);
    editor.Setup.Editing = 0;
    Key(KeyBackspace);
    Key(KeyDelete);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"delete", "delete", "copy", "cut"}));
}

TEST_F(EditorInputTest, ClipboardAndSearchKeysGoToTheirCommands) {
    Lay("abc");
    struct Case {
        int key, shift, editing;
        bool link;
        const char* call;
    } cases[] = {
        {KeyInsert, ShiftHeld, 1, false, "paste1"},
        {KeyInsert, ShiftHeld, 1, true, "paste0"},
        {KeyInsert, CtrlHeld, 1, false, "copy"},
        {KeyInsert, CtrlHeld, 0, false, "plain"},
        {KeyC, CtrlHeld, 1, false, "plain"},
        {KeyV, CtrlHeld, 1, false, "paste0"},
        {KeyF3, 0, 0, false, "find"},
        {KeyF5, 0, 1, false, "copy"},
        {KeyF5, 0, 0, false, "plain"},
        {KeyF7, 0, 1, false, "paste1"},
        {KeyF7, 0, 1, true, "paste0"},
    };
    for (const auto& c : cases) {
        recorder.calls.clear();
        editor.Setup.Editing = static_cast<uint8_t>(c.editing);
        recorder.link = c.link;
        Key(c.key, c.shift);
        ASSERT_EQ(recorder.calls.size(), 1u) << c.key;
        EXPECT_EQ(recorder.calls[0], c.call) << c.key;
    }
    // A line narrower than 30 pixels refuses the special paste.
    editor.Setup.Editing = 1;
    recorder.link = false;
    recorder.calls.clear();
    editor.Lines->Lines[0].Width = 29;
    Key(KeyInsert, ShiftHeld);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(sink.lastText(), NarrowPasteMessage);
}

TEST_F(EditorInputTest, CellKeysJumpBetweenTableCells) {
    Lay("a<TF>b<TF>c");
    // Without a table record the cell marks only end lines: "\na<TF>" "\nb<TF>" "\nc".
    Caret(1);
    Key(KeyF12);
    EXPECT_EQ(CaretChar(), 7);
    Key(KeyF12);
    EXPECT_EQ(CaretChar(), 13);
    Key(KeyF11);
    EXPECT_EQ(CaretChar(), 8); // in front of the previous cell mark, stepped to it
}

TEST_F(EditorInputTest, TypingLimitsAreTheTextLengthsAround32400) {
    editor.ScrollBoxClientWidth = 30000;
    std::string markup(32390, 'a');
    for (int round = 0; round < 3; ++round) {
        Lay(markup);
        markup.resize(markup.size() + (32400 - editor.Lines->TextLength), 'a');
    }
    Lay(markup);
    ASSERT_EQ(editor.Lines->TextLength, 32400);
    Caret(5);
    Type("x");
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(editor.Lines->TextLength, 32401);
    EXPECT_EQ(editor.Text[5], 'x');
    Type("y");
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.lastText(), std::string(PageSizeMessage).substr(0, 255));
    EXPECT_EQ(editor.Lines->TextLength, 32401);
}

TEST_F(EditorInputTest, BlanksInProportionalTextAreSingleAndTheSixthRefusalSpeaks) {
    Lay("a b");
    Caret(2); // on the blank: the caret moves over it
    Type(" ");
    EXPECT_EQ(CaretChar(), 3);
    EXPECT_EQ(Text(), "\na b");
    for (int i = 1; i <= 5; ++i) Type(" ");
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(RefusedBlanks, 5);
    Type(" ");
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.lastText(), SingleBlankMessage);
    EXPECT_EQ(RefusedBlanks, 0);
    EXPECT_EQ(Text(), "\na b");
    // Preformatted text keeps every blank.
    Lay("<PRE>a b");
    Caret(9);
    Type(" ");
    EXPECT_EQ(Text(), "\n<PRE>\na  b");
}

TEST_F(EditorInputTest, QuotesOpenAfterBlanksLineStartsAndTagsAndCloseElsewhere) {
    struct Case {
        const char* markup;
        int caret;
        char typed;
        bool virgolette;
        unsigned char expected;
    } cases[] = {
        {"ab cd", 1, '"', true, 147},  // at the start of the line
        {"ab cd", 4, '"', true, 147},  // after a blank
        {"ab cd", 3, '"', true, 148},  // after a letter
        {"a <B>b", 6, '"', true, 147}, // after a bold tag that follows a blank
        {"ab cd", 4, '\'', true, 145}, {"ab cd", 5, '\'', true, 146}, {"ab cd", 4, '"', false, '"'},
    };
    for (const auto& c : cases) {
        ProgramSettings.Virgolette = c.virgolette;
        Lay(c.markup);
        Caret(c.caret);
        Type(std::string(1, c.typed));
        EXPECT_EQ(static_cast<unsigned char>(editor.Text[c.caret]), c.expected)
            << c.markup << " at " << c.caret;
    }
}

TEST_F(EditorInputTest, TypingAtTheEndAddsABreakAfterTheCharacterAndBeforeAClosingTag) {
    Lay("abc");
    Caret(4);
    Type("X");
    EXPECT_EQ(Text(), "\nabcX<BR>");
    EXPECT_EQ(CaretChar(), 5);
    Lay("ab</B>");
    Caret(7);
    Type("X");
    EXPECT_EQ(Text(), "\nabX<BR>\n</B>");
    EXPECT_EQ(CaretChar(), 4);
}

// A page's closing line break makes no line of its own: End on the last line puts
// the caret at the text's end, and typing there goes in front of that break
// without a second one (which would add an empty line).
TEST_F(EditorInputTest, EndOnTheLastLineThenTypingKeepsTheOneClosingBreak) {
    Lay("c<BR>");
    ASSERT_EQ(editor.Lines->LastLine, 0);
    Caret(1);
    Key(KeyEnd);
    Type("x");
    EXPECT_EQ(Text(), "\ncx<BR>");
    EXPECT_EQ(CaretChar(), 3);
    Type("y");
    EXPECT_EQ(Text(), "\ncxy<BR>");
    EXPECT_EQ(editor.Lines->LastLine, 0);
}

TEST_F(EditorInputTest, TypedCharacterInAParagraphMatchesAFullLayout) {
    struct Case {
        const char* markup;
        int caret;
        const char* typed;
        bool quick;
    } cases[] = {
        {"first line<BR>second para<BR>third<BR>", 18, "x", true},
        {"first line<BR>second para that wraps over<BR>third<BR>", 18, "y", true},
        {"first line<BR>1234567890 123456789<BR>third<BR>", 16, "a", false}, // grows a line
        {"plain text without break", 5, "z", true},
        {"plain text without break", 22, "q", true},
    };
    for (const auto& c : cases) {
        Lay(c.markup);
        Caret(c.caret);
        recorder.redrawn.clear();
        recorder.invalidated.clear();
        Type(c.typed);
        EXPECT_EQ(!recorder.redrawn.empty(), c.quick) << c.markup;
        const std::string typed = Text();
        const TLineTable lines = *editor.Lines;
        std::vector<int16_t> xs(editor.XPos, editor.XPos + lines.TextLength);
        const int caret = CaretChar();
        const int caretLine = editor.CaretState.CaretLine;

        Relayout(editor);
        EXPECT_EQ(typed, Text()) << c.markup;
        ASSERT_EQ(lines.TextLength, editor.Lines->TextLength) << c.markup;
        ASSERT_EQ(lines.LastLine, editor.Lines->LastLine) << c.markup;
        for (int l = 0; l <= lines.LastLine + 1; ++l) {
            EXPECT_EQ(lines.Lines[l].FirstChar, editor.Lines->Lines[l].FirstChar) << c.markup << l;
            EXPECT_EQ(lines.Lines[l].Bottom, editor.Lines->Lines[l].Bottom) << c.markup << l;
        }
        EXPECT_EQ(xs, std::vector<int16_t>(editor.XPos, editor.XPos + lines.TextLength))
            << c.markup;
        // The caret stands after the typed text.
        const std::string before(editor.Text + caret - std::strlen(c.typed), std::strlen(c.typed));
        EXPECT_EQ(before, c.typed) << c.markup;
        EXPECT_EQ(caretLine, LineOfChar(editor, caret)) << c.markup;
    }
}

TEST_F(EditorInputTest, WithoutFastRedrawTypingInvalidatesFromLeftOfTheLine) {
    ProgramSettings.FastRedraw = false;
    Lay("first line<BR>second para<BR>third<BR>");
    Caret(18);
    Type("x");
    EXPECT_TRUE(recorder.redrawn.empty());
    ASSERT_FALSE(recorder.invalidated.empty());
    const TLineRecord& line = editor.Lines->Lines[1];
    EXPECT_EQ(recorder.invalidated.back(),
              (Rect{line.Left - 20, line.Top, line.Left + line.Width, line.Bottom}));
}

TEST_F(EditorInputTest, TypingInNavigationAsksForWritingAndAFreePageBecomesText) {
    recorder.onEnterWritingMode = [this] { editor.SetMode(ModeEditor, 1); };
    TPageRecord page;
    page.Status = 3;
    editor.PageRecord = &page;
    editor.Setup.Editing = 0;
    Lay("ab");
    Caret(2);
    Type("x");
    EXPECT_EQ(editor.Setup.Editing, 1);
    EXPECT_EQ(Text(), "\naxb");
    EXPECT_EQ(page.Status, 0);
    editor.PageRecord = nullptr;
    // Outside editor mode nothing is typed.
    editor.Setup.Mode = ModeReaderView;
    Type("y");
    EXPECT_EQ(Text(), "\naxb");
}

TEST_F(EditorInputTest, ObjectTagFitsUpTo32439Characters) {
    for (int length : {32428, 32429}) {
        std::memset(editor.Text, 'a', length - 1);
        editor.Text[length - 1] = 0;
        editor.Lines->TextLength = static_cast<int16_t>(length);
        const bool fits = InsertObjectTag(editor, 3, MakeObjectRef(immagine, 7));
        EXPECT_EQ(fits, length == 32428);
        EXPECT_EQ(editor.Lines->TextLength, fits ? 32439 : length);
        if (fits) {
            EXPECT_EQ(std::string(editor.Text + 3, 11), "<$05000007>");
        }
    }
    EXPECT_TRUE(sink.shown.empty());
    PlaceObjectTag(editor, 3, MakeObjectRef(immagine, 7));
    EXPECT_EQ(sink.shown.size(), 1u);
}

TEST_F(EditorInputTest, SelectionsAreWrappedIntoLinksAndTagPairs) {
    Lay("abc def");
    editor.CaretState = {5, 8, 0, 0};
    WrapSelectionAsLink(editor, MakeObjectRef(testoHtml, 2));
    EXPECT_EQ(Text(), "\nabc <$00000002>def<%>");
    editor.CaretState = {1, 4, 0, 0};
    WrapSelection(editor, "<B>", "</B>", true);
    EXPECT_EQ(Text(), "\n<B>abc</B> <$00000002>def<%>");
    editor.CaretState = {1, 1, 0, 0};
    WrapSelection(editor, "<I>", "</I>", false);
    EXPECT_EQ(Text(), "\n<I></I><B>abc</B> <$00000002>def<%>");
}

TEST_F(EditorInputTest, ParagraphBoundsEndAtBlockTags) {
    // Lines: 0 "para one<BR>", 1-2 a wrapped paragraph, 3 after a centre tag, 4 the end.
    Lay("para one<BR>aaaaaaaaaa bbbbbbbbbbbbbb<CENTER>x<B>y</B>");
    ASSERT_EQ(editor.Lines->LastLine, 3);
    int ch = -1;
    EXPECT_EQ(FindParagraphBound(editor, 0, true, ch), 0);
    EXPECT_EQ(FindParagraphBound(editor, 1, true, ch), 2);
    EXPECT_EQ(FindParagraphBound(editor, 3, true, ch), 3);
    EXPECT_EQ(FindParagraphBound(editor, 2, false, ch), 0); // the line before the paragraph
    ch = -1;
    EXPECT_EQ(FindParagraphBound(editor, 0, false, ch), 0);
    EXPECT_EQ(ch, 1);
}

TEST_F(EditorInputTest, PageJumpsAreDeferredOrOpenThePropertiesForAMissingPage) {
    struct Timer : PageJumpTimer {
        std::vector<int32_t> tags;
        void Arm(int32_t tag) override { tags.push_back(tag); }
        bool Pending() const override { return false; }
    } timer;
    ResetDocument();
    ASSERT_TRUE(ObjectStore.HasArrays() || ObjectStore.AllocateArrays());
    for (int i = 0; i < 10; ++i) ObjectStore.Page(AllocObjectSlot(testoHtml)).Status = 0;
    editor.Setup.NavigationTimer = &timer;
    DeferPageJump(editor, 3);
    DeferPageJump(editor, -2);
    DeferPageJump(editor, 12);
    EXPECT_EQ(timer.tags, (std::vector<int32_t>{3, -2}));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"properties"}));
    editor.Setup.Mode = ModeReaderView;
    DeferPageJump(editor, 12);
    EXPECT_EQ(recorder.calls.size(), 1u);
    ResetDocument();
}

TEST_F(EditorInputTest, MouseSelectsMarksTheDocumentAndChoosesThePopUp) {
    Lay("hello world<BR>second");
    PaintBoxMouseDown(editor, MouseButton::Left, 0, 20, MidY(0));
    PaintBoxMouseMove(editor, 0, 70, MidY(0));
    PaintBoxMouseUp(editor, MouseButton::Left, 0, 70, MidY(0));
    EXPECT_TRUE(editor.HasSelection);
    EXPECT_EQ(editor.CaretState.CaretChar, 1);
    EXPECT_EQ(editor.CaretState.AnchorChar, 6);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"modified"}));
    EXPECT_TRUE(recorder.popups.empty()); // a selection gives no pop-up

    // A right click keeps the selection for its pop-up.
    PaintBoxMouseDown(editor, MouseButton::Right, 0, 150, MidY(1));
    PaintBoxMouseUp(editor, MouseButton::Right, 0, 150, MidY(1));
    EXPECT_TRUE(editor.HasSelection);
    EXPECT_EQ(recorder.popups, (std::vector<PopupKind>{PopupKind::MenuWriting}));

    struct Case {
        uint8_t mode, editing;
        MouseButton button;
        PopupKind kind;
    } cases[] = {
        {ModeEditor, 1, MouseButton::Left, PopupKind::ClickWriting},
        {ModeEditor, 0, MouseButton::Left, PopupKind::ClickNavigating},
        {ModeReaderView, 0, MouseButton::Left, PopupKind::ClickOutsideEditor},
        {ModeEditor, 0, MouseButton::Right, PopupKind::MenuNavigating},
        {ModeReaderView, 0, MouseButton::Right, PopupKind::MenuOutsideEditor},
    };
    for (const auto& c : cases) {
        editor.HasSelection = false;
        recorder.popups.clear();
        editor.Setup.Mode = c.mode;
        editor.Setup.Editing = c.editing;
        PaintBoxMouseDown(editor, c.button, 0, 30, MidY(0));
        PaintBoxMouseUp(editor, c.button, 0, 30, MidY(0));
        EXPECT_EQ(recorder.popups, std::vector<PopupKind>{c.kind}) << int(c.mode) << int(c.editing);
    }
}

TEST_F(EditorInputTest, DraggingASelectionCopiesPastesAndDeletesInTheOrderOfTheDrop) {
    Lay("hello world again<BR>");
    struct Case {
        int dropX;
        std::vector<std::string> calls;
    } cases[] = {
        {165, {"copy", "paste1", "cut"}}, // after the selection: paste first
        {20, {"copy", "cut", "paste1"}},  // before it: delete first
        {95, {}},                         // inside it: nothing moves
    };
    for (const auto& c : cases) {
        recorder.calls.clear();
        // Select "world" (7..11) with the mouse, then drag it.
        PaintBoxMouseDown(editor, MouseButton::Left, 0, 85, MidY(0));
        PaintBoxMouseMove(editor, 0, 135, MidY(0));
        PaintBoxMouseUp(editor, MouseButton::Left, 0, 135, MidY(0));
        ASSERT_TRUE(editor.HasSelection);
        recorder.calls.clear();
        PaintBoxMouseDown(editor, MouseButton::Left, 0, 95, MidY(0));
        EXPECT_TRUE(editor.DraggingSelection);
        PaintBoxMouseMove(editor, 0, c.dropX, MidY(0));
        EXPECT_TRUE(editor.DropMarkDrawn);
        PaintBoxMouseUp(editor, MouseButton::Left, 0, c.dropX, MidY(0));
        EXPECT_FALSE(editor.DraggingSelection);
        EXPECT_EQ(recorder.calls, c.calls) << c.dropX;
        editor.HasSelection = false;
    }
}

TEST_F(EditorInputTest, ScrollIntoViewMovesTheLeastNeeded) {
    struct Case {
        int32_t position, top, bottom, expected;
    } cases[] = {
        {0, 50, 60, 0},       // visible
        {0, 150, 160, 60},    // below: its bottom at the view's bottom
        {200, 150, 160, 150}, // above: its top at the view's top
        {0, 0, 150, 0},       // taller than the view: nothing
    };
    for (const auto& c : cases) {
        editor.ScrollPosition = c.position;
        ScrollIntoView(editor, c.top, c.bottom);
        EXPECT_EQ(editor.ScrollPosition, c.expected) << c.top;
    }
}

} // namespace
} // namespace tavo
