// Painting a laid-out page on an image: backgrounds, boxes, pictures and transparency;
// and moving pages between their records and an editor, with the embedded controls' handlers.
#include "document/view/PagePainter.h"

#include "RecordingEditorApplication.h"
#include "document/CommonServices.h"
#include "document/ControlMetrics.h"
#include "document/EditorEngine.h"
#include "document/EditorInput.h"
#include "document/ObjectStore.h"
#include "document/Records.h"
#include "document/view/EmbeddedControl.h"
#include "document/view/PageLoad.h"
#include "document/view/TKVEdit.h"
#include "platform/PictureFile.h"

#include "MediaFiles.h"
#include "MouseAtPlace.h"
#include "ScreenPaint.h"
#include "ScriptedMessageSink.h"
#include "TempDir.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace tavo {
namespace {

constexpr uint32_t Grey = 0x00C0C0C0;
constexpr QRgb GreyRgb = 0xFFC0C0C0;

QRgb Rgb(uint32_t colorRef) {
    return qRgb(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

class PagePainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousLoader = SetPictureLoader(&loader);
        ASSERT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
        PaintEnabled = 1;
        page = AllocObjectSlot(testoHtml);
        ObjectStore.Page(page).Status = 0;
        ObjectStore.Page(page).BackColor = Grey;
    }
    void TearDown() override {
        editor.reset();
        BackgroundPicturesShown = true;
        ResetDocument();
        ObjectStore.FreeArrays();
        SetPictureLoader(previousLoader);
    }
    void SetText(const std::string& markup) { ObjectStore.Page(page).SetStoredText(markup + '\0'); }
    // Shows the page in an editor of 300 x 200 in `mode` and paints it; pictures
    // are read between two paints, as on the screen.
    QImage Paint(uint8_t mode = 1, uint8_t editing = 0) {
        editor = std::make_unique<TKVEdit>(app.application);
        TFrameSpec spec;
        spec.Page = page;
        TEditorSetup setup;
        setup.Mode = mode;
        setup.Editing = editing;
        editor->Configure(spec, nullptr, setup, true);
        editor->SetTuttoCreato(true);
        editor->SetBounds(0, 0, 300, 200);
        PaintOnce();
        QApplication::processEvents();
        return PaintOnce();
    }
    QImage PaintOnce() { return test::PaintOfWholePage(*editor); }
    // A picture file of one colour with a differently coloured bottom-left pixel.
    int32_t NewPicture(int w, int h, QRgb colour, QRgb corner, int32_t transparent = -2) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        image.setPixel(0, h - 1, corner);
        const std::string path = (dir / ("p" + std::to_string(pictures++) + ".png")).string();
        image.save(QString::fromStdString(path));
        const int32_t i = AllocObjectSlot(immagine);
        TImageRecord& r = ObjectStore.Image(i);
        r.Status = 1;
        r.Path.assign(path);
        r.Width = static_cast<int16_t>(w);
        r.Height = static_cast<int16_t>(h);
        r.VAlign = 3;
        r.Transparent = transparent;
        return i;
    }
    int32_t NewTable(uint8_t border, const std::vector<int32_t>& cells) {
        const int32_t t = AllocObjectSlot(tabellaHtml);
        TTableRecord& r = ObjectStore.Table(t);
        r.Status = 2;
        r.Rows = 1;
        r.Columns = static_cast<uint8_t>(cells.size());
        for (size_t c = 0; c < cells.size(); ++c) r.ColumnWidths[c] = uint8_t(100 / cells.size());
        r.Border = border;
        r.CellColors = cells;
        r.CellColorsSize = static_cast<int16_t>(cells.size() * 4);
        return t;
    }
    std::string TableMarkup(int32_t t, int cells) {
        std::string m = MakeObjectTag(MakeObjectRef(tabellaHtml, uint32_t(t)));
        for (int c = 0; c < cells; ++c) m += c + 1 < cells ? "x<TF>" : "x<TE>";
        return m;
    }
    const TCellBox& Box(int i) { return editor->Engine().BoxList[i]; }
    bool ScreenShowsWholePaint() { return test::ScreenShowsWholePaint(*editor); }

    test::TempDir dir;
    test::ScriptedMessageSink sink;
    PictureFileLoader loader;
    PictureLoader* previousLoader = nullptr;
    test::RecordingEditorApplication app;
    std::unique_ptr<TKVEdit> editor;
    int32_t page = 0;
    int pictures = 0;
};

TEST_F(PagePainterTest, BackgroundIsTheColourOrTheTiledPictureWhileSfondoIsDown) {
    SetText("testo");
    EXPECT_EQ(Paint().pixel(150, 150), GreyRgb);

    const int32_t tile = NewPicture(16, 16, qRgb(0, 128, 0), qRgb(255, 255, 0));
    ObjectStore.Page(page).Background = tile;
    QImage tiled = Paint();
    EXPECT_EQ(tiled.pixel(150, 150), qRgb(0, 128, 0));
    EXPECT_EQ(tiled.pixel(16, 15), qRgb(255, 255, 0)); // the corner of the second tile
    EXPECT_EQ(tiled.pixel(0, 31), qRgb(255, 255, 0));

    BackgroundPicturesShown = false;
    EXPECT_EQ(Paint().pixel(150, 150), GreyRgb);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

TEST_F(PagePainterTest, CellsAreFilledAndSunkenTheTableRaised) {
    const int32_t t = NewTable(1, {0x000000FF, -1});
    SetText(TableMarkup(t, 2));
    const QImage image = Paint();
    ASSERT_EQ(editor->Engine().BoxCount, 3);
    const TCellBox& cell = Box(0);
    const TCellBox& table = Box(2);
    ASSERT_LT(table.Bottom, table.Top) << "a table's box keeps its corners exchanged";
    EXPECT_EQ(image.pixel(cell.Left + 3, (cell.Top + cell.Bottom) / 2), Rgb(0x000000FF));
    // Sunken cell: dark on the left and top, light on the right and bottom.
    EXPECT_EQ(image.pixel(cell.Left, cell.Top + 2), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(cell.Right, cell.Top + 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(cell.Left + 2, cell.Bottom), qRgb(255, 255, 255));
    // Raised table: light on the left and top.
    EXPECT_EQ(image.pixel(table.Right, table.Bottom + 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(table.Left, table.Bottom + 2), qRgb(0, 0, 0));
    // The second cell has no background.
    const TCellBox& second = Box(1);
    EXPECT_EQ(image.pixel(second.Right - 3, (second.Top + second.Bottom) / 2), GreyRgb);
}

TEST_F(PagePainterTest, ABorderlessCellIsInvisibleWhileReadingAndDottedWhileWriting) {
    const int32_t t = NewTable(0, {-1});
    SetText(TableMarkup(t, 1));
    auto edgePixels = [&](const QImage& image) {
        const TCellBox& cell = Box(0);
        int black = 0, other = 0;
        for (int y = cell.Top + 1; y < cell.Bottom; ++y)
            (image.pixel(cell.Left, y) == qRgb(0, 0, 0) ? black : other)++;
        return std::pair{black, other};
    };
    auto [readBlack, readOther] = edgePixels(Paint(1, 0));
    EXPECT_EQ(readBlack, 0);
    auto [writeBlack, writeOther] = edgePixels(Paint(2, 1));
    EXPECT_GT(writeBlack, 0);
    EXPECT_GT(writeOther, 0) << "dotted, not solid";
}

TEST_F(PagePainterTest, HatchedBackgroundsDrawEveryEvenColumn) {
    const int32_t t = NewTable(1, {0x01000000 | 0x0000FF00});
    SetText(TableMarkup(t, 1));
    const QImage image = Paint();
    const TCellBox& cell = Box(0);
    const int y = (cell.Top + cell.Bottom) / 2;
    for (int x = cell.Right - 12; x < cell.Right - 2; ++x) // right of the cell's text
        EXPECT_EQ(image.pixel(x, y), x % 2 == 0 ? qRgb(0, 255, 0) : GreyRgb) << x;
}

TEST_F(PagePainterTest, PictureBackgroundsLetTheirTransparentColourThrough) {
    const QRgb key = qRgb(255, 0, 255);
    const int32_t picture = NewPicture(8, 8, qRgb(0, 0, 200), key, 0x00FF00FF);
    QImage pattern(8, 8, QImage::Format_RGB32);
    pattern.fill(qRgb(0, 0, 200));
    pattern.setPixel(3, 3, key);
    pattern.save(QString::fromStdString(ObjectStore.Image(picture).Path.str()));
    ObjectStore.Image(picture).Status = 0; // only GIF pictures keep a transparent colour
    const int32_t t = NewTable(1, {int32_t(0x03000000 | uint32_t(picture))});
    SetText(TableMarkup(t, 1));
    const QImage image = Paint();
    const TCellBox& cell = Box(0);
    // A key pixel on the paint box's 8-pixel grid inside the cell.
    const int x = (cell.Left / 8 + 1) * 8 + 3, y = (cell.Top / 8 + 1) * 8 + 3;
    EXPECT_EQ(image.pixel(x, y), GreyRgb);
    EXPECT_EQ(image.pixel(x + 1, y), qRgb(0, 0, 200));
}

TEST_F(PagePainterTest, APictureWiderThanTheLineIsSqueezedAndOneThatFitsIsNot) {
    struct Case {
        int width;
        bool squeezed;
    } cases[] = {{600, true}, {100, false}};
    for (const Case& c : cases) {
        const int32_t picture = NewPicture(c.width, 20, qRgb(200, 0, 0), qRgb(200, 0, 0));
        SetText(MakeObjectTag(MakeObjectRef(immagine, uint32_t(picture))));
        const QImage image = Paint();
        const TLineRecord& line = editor->Engine().Lines->Lines[0];
        const int right = line.Left + line.Width;
        const int y = line.Top + 10;
        EXPECT_EQ(image.pixel(line.Left, y), qRgb(200, 0, 0)) << c.width;
        EXPECT_EQ(image.pixel(right - 1, y) == qRgb(200, 0, 0), c.squeezed) << c.width;
        EXPECT_EQ(image.pixel(right + 1, y), GreyRgb) << c.width;
    }
}

TEST_F(PagePainterTest, AnUnreadablePictureIsAnOutlineInTheLinkColour) {
    const int32_t picture = NewPicture(40, 30, qRgb(1, 2, 3), qRgb(1, 2, 3));
    ObjectStore.Image(picture).Path.assign((dir / "manca.png").string());
    ObjectStore.Page(page).LinkColor = 0x00008000;
    SetText(MakeObjectTag(MakeObjectRef(immagine, uint32_t(picture))));
    const QImage image = Paint();
    const TLineRecord& line = editor->Engine().Lines->Lines[0];
    EXPECT_EQ(image.pixel(line.Left, line.Top + 10), qRgb(0, 128, 0));
    EXPECT_EQ(image.pixel(line.Left + 10, line.Top + 10), GreyRgb);
    ASSERT_EQ(sink.shown.size(), 1u);
    PaintOnce();
    QApplication::processEvents();
    EXPECT_EQ(sink.shown.size(), 1u) << "not read again on every paint";
}

TEST_F(PagePainterTest, AListItemPutsItsBulletLeftOfTheNextLinesFirstCharacter) {
    SetText("uno<UL><LI>due</UL>");
    const QImage image = Paint();
    const EditorEngine& e = editor->Engine();
    const TLineRecord* item = nullptr;
    for (int l = 0; l <= e.Lines->LastLine; ++l)
        if (e.Text[e.Lines->Lines[l].FirstChar + 1] == 'd') item = &e.Lines->Lines[l];
    ASSERT_NE(item, nullptr);
    const int x = e.XPos[item->FirstChar + 1];
    const int baseline = item->Top + item->Ascent;
    EXPECT_EQ(image.pixel(x - 9, baseline - 4), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(x - 15, baseline - 4), GreyRgb);
    EXPECT_EQ(image.pixel(x - 3, baseline - 4), GreyRgb);
}

// A repaint of one line (typing) leaves out what cannot reach it: glyphs of the lines
// around whose ink stays outside, glyphs without ink. What it draws must still be what
// the whole page shows there, descenders and accents crossing line edges either way.
TEST_F(PagePainterTest, RepaintingOneLineDrawsWhatTheWholePageShowsThere) {
    const std::string link = MakeObjectTag(MakeObjectRef(testoHtml, uint32_t(page)));
    // At the fourth size the descenders of g, j, p, q and y reach into the next line.
    const std::string pages[] = {
        "<FONT SIZE=4>gggg pqjy riga lungo<BR>gjpqy yyyy, ogni<BR><B>qui pagg</B> <I>jj gq</I>"
        "</FONT><BR>piccolo gggg",
        "gggg pqjy riga lungo<BR>\xC0\xC8\xCC Ecco fjord<BR><B>grassetto gj</B> <I>corsivo fj</I> "
        "citt&agrave; &amp; ecco<BR><TT>a passo fisso gq</TT> " +
            link + "un legame gj<%> dopo",
        "<UL><LI>primo gggg<LI>secondo pq</UL><PRE>fisso gj</PRE>ancora <FONT SIZE=6>Gg</FONT>",
        // From the fifth size up accented capitals (fixed text's most of all) reach into
        // the line above.
        "<FONT SIZE=5><TT>acre<BR>\xC0\xC9\xC8 \xC3\xC5\xD1 \xD5\xD6<BR>sole<BR>\xC8 \xC0 "
        "\x8A\x8E</TT></FONT>",
        "<FONT SIZE=6><TT>mare<BR><B>\xC3\xC5 \xD1\xD5</B><BR>riva<BR><I>\xC9\xC0 "
        "\xD2\xD6</I></TT></FONT>",
        "nave<BR><FONT SIZE=7><B>\xC0\xC8\xC9 \x8A\xD5\xC5</B></FONT><BR>onda<BR>"
        "<FONT SIZE=7><TT>\xC3\xC5 \x8A</TT> \xC0\xC9</FONT>",
    };
    for (const std::string& markup : pages)
        for (uint8_t editing : {0, 1}) {
            SetText(markup);
            const QImage whole = Paint(editing ? uint8_t(ModeEditor) : uint8_t(1), editing);
            const TLineTable& lines = *editor->Engine().Lines;
            const int shown = editor->ScrollBox()->viewport()->height();
            ASSERT_GT(lines.LastLine, 2) << markup;
            for (int l = 0; l <= lines.LastLine; ++l) {
                const TLineRecord& r = lines.Lines[l];
                if (r.Bottom <= r.Top || r.Bottom > shown) continue;
                QImage repainted = whole.copy();
                const QRect area(0, r.Top, repainted.width(), r.Bottom - r.Top);
                QPainter p(&repainted);
                p.setClipRect(area);
                PaintPage(*editor, p, area);
                p.end();
                EXPECT_TRUE(repainted == whole) << "line " << l << " of " << markup;
            }
        }
}

// A character typed inside a line whose left part stays as it was is drawn again only
// from a little left of the caret: italic glyphs, the typed one and those it pushes
// along, reach left of where they stand. Where nothing but the line's own glyphs and the
// plain background shows right of the caret, the pixels there are moved along instead
// of drawn again. Either way the screen must show what a paint of the whole page gives.
TEST_F(PagePainterTest, TypingInsideALineShowsWhatAPaintOfTheWholePageGives) {
    struct PaintAreas : QObject {
        std::vector<QRect> areas;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                areas.push_back(static_cast<QPaintEvent*>(event)->rect());
            return false;
        }
    };
    constexpr int Either = -1;
    constexpr int Rewraps = -2;
    const int32_t tile = NewPicture(16, 16, qRgb(0, 128, 0), qRgb(255, 255, 0));
    const struct {
        std::string markup;
        const char* before; // the caret goes in front of its first occurrence
        const char* typed;
        int moved;          // whether the pixels right of the caret are moved along
        bool tiled = false; // the page's background is a picture
    } cases[] = {
        {"una riga <B>semplice</B> di <I>testo</I> e citt&agrave;<BR>poi un'altra", "semplice",
         "ab\xE0", 1},
        {"<FONT SIZE=5><I>un fiordo jiffy fjord lungo</I></FONT><BR>dopo gj", "jiffy", "fj",
         Either},
        {"<FONT SIZE=7><I>af jf fa</I></FONT>", "jf", "jf", Either},
        {"tondo <I>corsivo fjord</I> e <B>forte</B> citt&agrave;", "fjord", "yf", Either},
        {"<TT><I>passo fisso fjj</I></TT><BR><FONT SIZE=6>\xC0\xC8 sotto</FONT>", "fjj", "\xE0j",
         Either},
        // Accented capitals of the line below reach up into the caret's line.
        {"<FONT SIZE=5><TT>acre mare lunga<BR>\xC0\xC9\xC8 \xC3\xC5\xD1 \xD5\xD6 \xC0\xC9"
         "</TT></FONT>",
         "mare", "ab", 0},
        // Descenders of the line above stay above it at the usual size, not at the fourth.
        {"gggg pqjy yyyy gggg<BR>una riga qui", "riga", "ab", 1},
        {"<FONT SIZE=4>gggg pqjy yyyy gggg</FONT><BR>una riga qui", "riga", "ab", 0},
        {"sopra<BR>una riga qui e l\xE0", "riga", "ab", 0, true},
        // The paragraph's words move to its next line: both are drawn again, on every row
        // their descenders reach.
        {"<FONT SIZE=4>gggg pqjy yyyy gggg qqqq jjjj pppp gggg</FONT>", "pqjy", "mmmmmm", Rewraps},
    };
    for (const auto& c : cases) {
        SetText(c.markup);
        ObjectStore.Page(page).Background = c.tiled ? tile : -1;
        Paint(ModeEditor, 1);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        QApplication::processEvents();
        EditorEngine& e = editor->Engine();
        ASSERT_TRUE(e.AllocateTypingBuffers());
        const auto at = static_cast<int16_t>(std::string(e.Text).find(c.before));
        const int16_t line = LineOfChar(e, at);
        e.CaretState = {at, at, line, line};
        QWidget* box = editor->PaintBox();
        PaintAreas painted;
        box->installEventFilter(&painted);
        for (const char* k = c.typed; *k; ++k) {
            painted.areas.clear();
            HandleKeyPress(e, static_cast<unsigned char>(*k));
            QApplication::processEvents();
            ASSERT_FALSE(painted.areas.empty()) << c.markup;
            const QRect first = painted.areas.front();
            if (c.moved != Rewraps) {
                EXPECT_GT(first.left(), 0) << "the line is drawn from the caret: " << c.markup;
            }
            if (c.moved >= 0) {
                EXPECT_EQ(first.right() < box->width() - 1, c.moved == 1)
                    << "after typing " << *k << " in " << c.markup;
            }
            EXPECT_TRUE(ScreenShowsWholePaint()) << "after typing " << *k << " in " << c.markup;
        }
        box->removeEventFilter(&painted);
    }
}

// The same while the user clicks between keys (which also gives the editor the keyboard, so
// the caret is shown and moves along with the typing), scrolls, and makes a selection and
// drops it again: what was found about a line while typing on it must not outlive it.
TEST_F(PagePainterTest, TypingBetweenClicksScrollsAndSelectionsShowsWhatAPaintOfTheWholePageGives) {
    struct Step {
        char action;      // 'c' click `by` characters into `text`, 'd' drag over it, 't' type
                          // it, 's' scroll down by `by` pixels with the scroll bar, 'b' the
                          // caret blinks
        std::string text; // for 'c' and 'd': the first occurrence
        int by = 0;
    };
    std::string lines;
    for (int i = 0; i < 30; ++i)
        lines += "riga " + std::to_string(i) + " di un testo semplice e lungo<BR>";
    const struct {
        std::string markup;
        std::vector<Step> steps;
    } cases[] = {
        // From one line to the next and back: the lines around the caret differ.
        {"una riga di testo<BR>seconda riga qui e l\xE0<BR>terza riga",
         {{'c', "riga di"},
          {'t', "ab"},
          {'c', "qui"},
          {'t', "cd"},
          {'c', "testo"},
          {'t', "e"},
          {'b', ""},
          {'t', "f"},
          {'b', ""},
          {'b', ""},
          {'c', "terza"},
          {'t', "gh"}}},
        // The line typed on first has nothing around it; the descenders of the line above
        // reach the second one.
        {"<FONT SIZE=4>gggg pqjy yyyy gggg</FONT><BR>una mano in aria<BR>altra riga piana",
         {{'c', "piana"}, {'t', "ab"}, {'c', "aria"}, {'t', "cd"}, {'c', "piana"}, {'t', "e"}}},
        // Descenders typed on the line above reach the line typed on before, and a word
        // with descenders wraps onto the line above it.
        {"<FONT SIZE=4>aaaa</FONT><BR>una mano in aria",
         {{'c', "aria"}, {'t', "bc"}, {'c', "aaaa", 2}, {'t', "gj"}, {'c', "aria"}, {'t', "d"}}},
        {"<FONT SIZE=4>aaaa bbbb cccc dddd eeee ffff</FONT><BR>una mano in aria",
         {{'c', "aria"}, {'t', "b"}, {'c', "eeee"}, {'t', "gjgjgj"}, {'c', "aria"}, {'t', "c"}}},
        // The band moves under the caret's line, and the caret is clicked on another one.
        {lines,
         {{'c', "riga 4"},
          {'t', "ab"},
          {'s', "", 30},
          {'t', "c"},
          {'c', "riga 6"},
          {'t', "d"},
          {'s', "", 17},
          {'t', "ef"}}},
        // A selection shown between keys, dropped by a click, and typed over.
        {"una riga di testo<BR>seconda riga qui",
         {{'c', "di"},
          {'t', "a"},
          {'d', "testo"},
          {'c', "di"},
          {'t', "bc"},
          {'d', "seconda"},
          {'t', "d"},
          {'t', "e"}}},
    };
    for (const auto& c : cases) {
        SetText(c.markup);
        Paint(ModeEditor, 1);
        editor->SetBounds(0, 0, 300, 120);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        QApplication::processEvents();
        EditorEngine& e = editor->Engine();
        ASSERT_TRUE(e.AllocateTypingBuffers());
        QWidget* box = editor->PaintBox();
        // The mouse at a character's place, given to the widget found there.
        auto mouseAt = [&](const std::string& text, int offset, auto&& act) {
            const auto at = static_cast<int>(std::string(e.Text).find(text)) + offset;
            ASSERT_GT(at, 0) << text;
            const TLineRecord& r = e.Lines->Lines[LineOfChar(e, static_cast<int16_t>(at))];
            QWidget* top = box->window();
            const QPoint point = box->mapTo(top, QPoint(e.XPos[at], (r.Top + r.Bottom) / 2));
            QWidget* under = top->childAt(point);
            ASSERT_EQ(under, box) << text;
            act(under, under->mapFrom(top, point));
        };
        for (const Step& step : c.steps) {
            switch (step.action) {
            case 'c':
                mouseAt(step.text, step.by,
                        [](QWidget* w, QPoint p) { QTest::mouseClick(w, Qt::LeftButton, {}, p); });
                EXPECT_EQ(std::string(e.Text + e.CaretState.CaretChar - step.by).find(step.text),
                          0u)
                    << step.text;
                break;
            case 'd':
                mouseAt(step.text, 0,
                        [](QWidget* w, QPoint p) { QTest::mousePress(w, Qt::LeftButton, {}, p); });
                mouseAt(step.text, int(step.text.size()), [](QWidget* w, QPoint p) {
                    QTest::mouseMove(w, p);
                    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
                });
                EXPECT_TRUE(e.HasSelection) << step.text;
                break;
            case 'b': BlinkTimerTick(e); break;
            case 's': {
                QScrollBar* bar = editor->ScrollBox()->verticalScrollBar();
                bar->setValue(bar->value() + step.by);
                break;
            }
            case 't':
                for (const char k : step.text) {
                    HandleKeyPress(e, static_cast<unsigned char>(k));
                    QApplication::processEvents();
                    EXPECT_TRUE(ScreenShowsWholePaint())
                        << "after typing " << k << " in " << c.markup.substr(0, 40);
                }
                continue;
            }
            QApplication::processEvents();
            EXPECT_TRUE(ScreenShowsWholePaint())
                << "after " << step.action << " " << step.text << " in " << c.markup.substr(0, 40);
        }
        EXPECT_EQ(ActiveEditor, editor.get()) << "the clicks gave it the keyboard";
        ActiveEditor = nullptr;
    }
}

TEST_F(PagePainterTest, FormControlsGoToTheirTagAndThePreviewOnlyShowsTheirPlace) {
    QWidget holder;
    auto* field = new QWidget(&holder);
    field->setGeometry(0, 0, 60, 20);
    const int32_t i = AllocObjectSlot(inputStat);
    ObjectStore.FormField(i).Subtype = 1;
    ObjectStore.FormField(i).Control = std::make_shared<EmbeddedControl>(field);
    const std::string tag = MakeObjectTag(MakeObjectRef(inputStat, uint32_t(i)));
    SetText("ab" + tag + "cd");

    Paint(1);
    const EditorEngine& e = editor->Engine();
    const int at = int(std::string(e.Text).find("<$"));
    const TLineRecord& line = e.Lines->Lines[0];
    EXPECT_EQ(field->geometry(),
              QRect(e.XPos[at], line.Top + (line.Bottom - line.Top) / 2 - 10, 60, 20));

    // The editor that laid the page out owned the control and takes it along; the
    // preview shows the place of a control another editor holds.
    editor.reset();
    field = new QWidget(&holder);
    field->setGeometry(0, 0, 60, 20);
    ObjectStore.FormField(i).Control = std::make_shared<EmbeddedControl>(field);
    const QImage preview = Paint(ModePreview);
    const TLineRecord& shown = editor->Engine().Lines->Lines[0];
    const int x = editor->Engine().XPos[at];
    EXPECT_EQ(field->pos(), QPoint(0, 0)) << "another editor's control stays where it is";
    EXPECT_EQ(preview.pixel(x + 30, (shown.Top + shown.Bottom) / 2),
              editor->palette().color(QPalette::Base).rgb());
}

TEST_F(PagePainterTest, StoringAnUnchangedPageKeepsItsTextAndSelectAllTakesAll) {
    // Stored twice, with a relayout between: the page's own text each time, as it
    // was stored and as long as it is. The text holds the line feeds the layout
    // keeps at the start of each line, so an unchanged page stores it unchanged.
    const std::string known = "\n<B>uno</B> due<BR>\ntre";
    SetText(known);
    Paint();
    for (int store = 1; store <= 2; ++store) {
        StorePage(*editor);
        EXPECT_EQ(ObjectStore.Page(page).Text, known + std::string(1, 0)) << "store " << store;
        EXPECT_EQ(ObjectStore.Page(page).TextLength, int32_t(known.size() + 1))
            << "store " << store;
        editor->Relayout();
    }

    SetText("abcde");
    Paint();
    ASSERT_EQ(editor->Engine().Lines->TextLength, 7);
    SelectAll(*editor);
    const TCaretRecord& c = editor->Engine().CaretState;
    // A finished selection has its caret at the start and its anchor at the end.
    EXPECT_EQ(c.CaretChar, 1);
    EXPECT_EQ(c.AnchorChar, 6);
    EXPECT_TRUE(editor->Engine().HasSelection);
}

TEST_F(PagePainterTest, StoringWithoutMemoryForItsBufferEndsTheProgramWithCodeTwo) {
    SetText("uno");
    Paint();
    ASSERT_FALSE(editor->Engine().StoreBuffer);
    const std::string stored = ObjectStore.Page(page).Text;
    editor->SetPageText("cambiato");
    std::vector<int> codes;
    ProgramEndHook previous = SetProgramEndHook([&](int code) { codes.push_back(code); });
    SetBufferAllocationCheck([](size_t) { return false; });
    StorePage(*editor);
    SetBufferAllocationCheck(nullptr);
    SetProgramEndHook(previous);
    EXPECT_EQ(codes, std::vector<int>{2});
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, OutOfMemoryMessage);
    EXPECT_EQ(ObjectStore.Page(page).Text, stored) << "nothing half-stored";
}

TEST_F(PagePainterTest, AFailedPaintHidesTheEditorAndTellsOnlyAfterThePaint) {
    SetText("uno");
    Paint();
    editor->show();
    ActiveEditor = editor.get();
    app.caretMarksFail = true;
    PaintOnce();
    app.caretMarksFail = false;
    ActiveEditor = nullptr;
    EXPECT_TRUE(sink.shown.empty()) << "no box opens inside a paint";
    EXPECT_TRUE(editor->isVisible());
    QApplication::processEvents();
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "Le risorse a 16bit sono finite.\rSalva ed esci.\r"
                                  "Sarebbe buona cosa usare la versione 32bit.");
    EXPECT_NO_THROW(PaintOnce()) << "the program goes on";
}

TEST_F(PagePainterTest, RadioButtonsOfOneNameFormAGroupWithinTheirEditor) {
    SetText("x");
    Paint();
    auto radio = [&](const char* name, bool owned) {
        const int32_t i = AllocObjectSlot(inputStat);
        TFormFieldRecord& r = ObjectStore.FormField(i);
        r.Subtype = 6;
        r.Name.assign(name);
        auto* button = new QRadioButton(editor->PaintBox());
        button->setAutoExclusive(false);
        button->setChecked(true);
        const ObjectRef ref = MakeObjectRef(inputStat, uint32_t(i));
        SetControlTag(button, ref);
        r.Control = std::make_shared<EmbeddedControl>(button);
        if (owned) editor->Engine().OwnedObjectRefs.push_back(ref);
        return button;
    };
    QRadioButton* a = radio("colore", true);
    QRadioButton* b = radio("colore", true);
    QRadioButton* other = radio("forma", true);
    QRadioButton* elsewhere = radio("colore", false); // another frame's editor
    RadioClick(*editor, a);
    EXPECT_TRUE(a->isChecked());
    EXPECT_FALSE(b->isChecked());
    EXPECT_TRUE(other->isChecked());
    EXPECT_TRUE(elsewhere->isChecked());
}

struct CountingPlayer : QObject, MediaPlayer {
    void Play() override { ++plays; }
    void Stop() override { ++stops; }
    void Rewind() override {}
    void SetNotify(bool) override {}
    int plays = 0, stops = 0;
};

TEST_F(PagePainterTest, ALoopingClipPlaysItsRepeatsAndAClickPlaysItOnceMore) {
    SetText("x");
    Paint();
    CountingPlayer player;
    const int32_t i = AllocObjectSlot(multiMedia);
    TMultimediaRecord& r = ObjectStore.Multimedia(i);
    r.Subtype = 1;
    auto* panel = new QWidget(editor->PaintBox());
    SetControlTag(panel, MakeObjectRef(multiMedia, uint32_t(i)));
    r.Control = std::make_shared<EmbeddedControl>(panel, &player);

    r.PlayCounter = 3; // the layout's first play is the first of three
    for (int end = 0; end < 4; ++end) MediaNotify(*editor, panel);
    EXPECT_EQ(player.plays, 2);
    MediaClick(*editor, panel);
    EXPECT_EQ(player.plays, 3);

    r.PlayCounter = -1;
    for (int end = 0; end < 5; ++end) MediaNotify(*editor, panel);
    EXPECT_EQ(player.plays, 8);
}

TEST_F(PagePainterTest, ImageButtonsShiftWhilePressedAndSubmitOnRelease) {
    SetText("x");
    Paint();
    const int32_t i = AllocObjectSlot(bottoneCGI);
    ObjectStore.FormButton(i).Subtype = 2;
    ObjectStore.FormButton(i).Picture = NewPicture(10, 10, qRgb(9, 9, 9), qRgb(9, 9, 9));
    QWidget button(editor.get());
    button.resize(20, 20);
    SetControlTag(&button, MakeObjectRef(bottoneCGI, uint32_t(i)));

    auto paintButton = [&] {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        ImageButtonPaint(*editor, &button, p);
        return image;
    };
    EXPECT_EQ(paintButton().pixel(0, 0), qRgb(9, 9, 9));
    ImageButtonMouseDown(*editor, &button);
    QImage pressed = paintButton();
    EXPECT_EQ(pressed.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(pressed.pixel(2, 2), qRgb(9, 9, 9));
    ButtonMouseUp(*editor, &button, QPoint(3, 3));
    EXPECT_EQ(editor->Engine().ImageButtonOffset, 0);
    EXPECT_EQ(app.submitted, std::vector<ObjectRef>{MakeObjectRef(bottoneCGI, uint32_t(i))});
}

// A looping sound laid out on a page plays as many times as it is set to; one that will not
// play again (a repeat count of 0) keeps its panel without a player, and a click on it is
// harmless.
TEST_F(PagePainterTest, ALoopingWaveOnAPagePlaysItsRepeatsAndOneThatWillNotPlayHasNoPlayer) {
    const TControlMetrics saved = ControlMetrics;
    ControlMetrics.CheckBoxWidth = 15;
    ControlMetrics.CheckBoxHeight = 17;
    test::TempDir dir;
    const std::string wave = (dir / "tono.wav").string();
    test::WriteWaveTone(wave, 120);
    const int32_t file = AllocObjectSlot(genLink);
    ObjectStore.GenLink(file).Status = 0;
    ObjectStore.GenLink(file).SetSourcePath(wave);
    auto clip = [&](int16_t repeats) {
        const int32_t i = AllocObjectSlot(multiMedia);
        TMultimediaRecord& r = ObjectStore.Multimedia(i);
        r.Subtype = 1;
        r.ActionType = 1;
        r.RepeatCount = repeats;
        r.MediaFile = file;
        return MakeObjectRef(multiMedia, uint32_t(i));
    };
    const ObjectRef looping = clip(2);
    const ObjectRef silent = clip(0);
    SetText("a" + MakeObjectTag(looping) + " b " + MakeObjectTag(silent));
    Paint();
    TMultimediaRecord& r = ObjectStore.Multimedia(int32_t(ObjectRefIndex(looping)));
    auto* control = dynamic_cast<EmbeddedControl*>(r.Control.get());
    ASSERT_NE(control, nullptr);
    EXPECT_NE(control->Player(), nullptr);
    EXPECT_EQ(control->Widget()->size(), QSize(15, 17));
    EXPECT_TRUE(QTest::qWaitFor([&] { return r.PlayCounter == 0; }, 5000)) << r.PlayCounter;

    auto* none = dynamic_cast<EmbeddedControl*>(
        ObjectStore.Multimedia(int32_t(ObjectRefIndex(silent))).Control.get());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Player(), nullptr);
    editor->show();
    QTest::qWait(50);
    EXPECT_EQ(test::ClickAtItsPlace(none->Widget()), none->Widget());
    ControlMetrics = saved;
}

} // namespace
} // namespace tavo
