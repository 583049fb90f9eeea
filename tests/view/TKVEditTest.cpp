// The editor control offscreen: placement, frame editors, activation, modes and a laid-out page.
#include "RecordingEditorApplication.h"

#include "document/FrameSet.h"
#include "document/Layout.h"
#include "document/ObjectStore.h"
#include "document/Records.h"
#include "document/view/FrameEditors.h"
#include "document/view/QtTextMeasurer.h"
#include "document/view/TKVEdit.h"

#include <QFontInfo>
#include <QImage>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <filesystem>

namespace tavo {
namespace {

// The application around the editors of these tests.
test::RecordingEditorApplication& App() {
    // Built on first use and shared by the tests of this file, so what it recorded in one test is
    // still there in the next. A test that reads lastMainEditor has to clear it first.
    static test::RecordingEditorApplication app;
    return app;
}

// Position and size are percentages of the parent's extent along the split. The margins are
// narrowed to a byte, so pass 0 to 255.
TFrameSpec Frame(uint8_t split, int position, int size, int mw = 2, int mh = 2) {
    TFrameSpec spec;
    spec.Split = split;
    spec.PositionPercent = position;
    spec.SizePercent = size;
    spec.MarginWidth = static_cast<uint8_t>(mw);
    spec.MarginHeight = static_cast<uint8_t>(mh);
    return spec;
}

// The lower-case "arial" shows that the lookup ignores case, and Verdana that a face without a
// substitute keeps its name.
TEST(QtTextMeasurer, SystemFacesMapToTheLiberationFaces) {
    struct Case {
        const char* face;
        const char* mapped;
    } cases[] = {{"Times New Roman", "Liberation Serif"},
                 {"arial", "Liberation Sans"},
                 {"Courier New", "Liberation Mono"},
                 {"Verdana", "Verdana"}};
    for (const auto& c : cases) EXPECT_EQ(MapFaceName(c.face), QString(c.mapped)) << c.face;

    QtTextMeasurer m("Times New Roman", "Courier New", DefaultFontSizes, 96);
    // QFontInfo reports the font Qt really resolved, not the one requested, so this fails on a
    // machine where the Liberation fonts are not installed.
    EXPECT_EQ(QFontInfo(m.Font(FontKey{0, false, 2})).family(), "Liberation Serif");
    // 10 * 96 / 72 = 13.33, which becomes 13.
    EXPECT_EQ(m.PixelSize(2), 13); // 10 points at 96 dpi
    m.SetFont(FontKey{0, true, 2});
    EXPECT_EQ(m.CharWidth('i'), m.CharWidth('W')); // the fixed face
    m.SetFont(FontKey{0, false, 2});
    EXPECT_LT(m.CharWidth('i'), m.CharWidth('W'));
    m.SetFont(FontKey{0, false, 6});
    EXPECT_GT(m.Metrics().height, 30);
}

// With margins of 2 the box is 295 by 195, not 296 by 196: both margins and one further pixel come
// off each dimension of 300 by 200. With one margin at 0 the other is ignored too, and the box
// fills the editor without a frame.
TEST(TKVEdit, MarginsInsetTheScrollBoxOnlyWhenBothAreSet) {
    struct Case {
        int mw, mh;
        QRect box;
        bool framed;
    } cases[] = {{2, 2, QRect(2, 2, 295, 195), true}, {0, 5, QRect(0, 0, 300, 200), false}};
    for (const auto& c : cases) {
        TKVEdit editor(App().application);
        editor.Configure(Frame(SplitMiddleColumn, 0, 100, c.mw, c.mh), nullptr, TEditorSetup{},
                         false);
        editor.SetTuttoCreato(true);
        editor.SetBounds(0, 0, 300, 200);
        EXPECT_EQ(editor.ScrollBox()->geometry(), c.box) << c.mw;
        EXPECT_EQ(editor.ScrollBox()->frameShape() != QFrame::NoFrame, c.framed) << c.mw;
    }
}

TEST(TKVEdit, FrameEditorsArePlacedByPercentAndFollowTuttoCreato) {
    TKVEdit root(App().application);
    // The frame editors are children of root, which deletes them; they need no delete here.
    auto* top = new TKVEdit(App().application, &root);
    auto* bottom = new TKVEdit(App().application, &root);
    top->Configure(Frame(SplitFirstRow, 0, 66), &root, TEditorSetup{}, false);
    bottom->Configure(Frame(SplitLastRow, 66, 34), &root, TEditorSetup{}, false);
    root.SetTuttoCreato(true);
    root.SetBounds(0, 0, 400, 300);
    // 66% of 300 is 198 and 34% is 102, so the two rows meet at y 198 and fill the height exactly.
    EXPECT_EQ(bottom->geometry(), QRect(0, 198, 400, 102));
    EXPECT_EQ(top->geometry(), QRect(0, 0, 400, 198));
    // An editor that holds frames shows them in place of its own scroll box.
    EXPECT_TRUE(root.ScrollBox()->isHidden());
    root.show();
    // isVisible is true only when the ancestors are shown as well, so root has to be shown before
    // this check means anything.
    EXPECT_TRUE(top->isVisible());
    root.SetTuttoCreato(false);
    EXPECT_FALSE(top->isVisible());
    EXPECT_FALSE(bottom->isVisible());
    EXPECT_TRUE(root.isVisible());

    // Modes and scroll positions walk the tree, root first.
    root.SetModeRecursive(1, 1);
    // Read from a child although the call was made on root, which shows that the mode was handed
    // down.
    EXPECT_EQ(bottom->Engine().Setup.Mode, 1);
    EXPECT_EQ(bottom->Engine().Setup.Editing, 0);
    std::vector<int32_t> positions;
    int index = 0;
    root.SaveScrollPositions(positions, index);
    // The index is passed by reference and moves on by one for each editor visited: root, top and
    // bottom.
    EXPECT_EQ(index, 3);
    EXPECT_EQ(positions.size(), 3u);
}

TEST(TKVEdit, ActivatingTheActiveEditorAgainDoesNothing) {
    TKVEdit a(App().application);
    TKVEdit b(App().application);
    App().lastMainEditor = nullptr;
    TEditorSetup setup;
    // Only an editor configured as a main editor is expected to be reported to the application; b
    // below keeps the default setup.
    setup.MainEditor = true;
    a.Configure(Frame(SplitMiddleColumn, 0, 100), nullptr, setup, false);
    a.Activate();
    EXPECT_EQ(ActiveEditor, &a);
    EXPECT_EQ(App().lastMainEditor, &a);
    EXPECT_EQ(a.BevelOuter(), Bevel::Lowered);
    EXPECT_EQ(a.BevelInner(), Bevel::Raised);
    // Cleared so that a second report of the same editor would be noticed.
    App().lastMainEditor = nullptr;
    a.Activate();
    EXPECT_EQ(App().lastMainEditor, nullptr) << "the active editor is not activated again";
    b.Activate();
    EXPECT_EQ(ActiveEditor, &b);
    EXPECT_EQ(a.BevelOuter(), Bevel::None);
    EXPECT_EQ(a.BevelInner(), Bevel::None);
    {
        // The active editor is destroyed at the end of this scope. ActiveEditor must then be null,
        // neither dangling nor handed back to a or b.
        TKVEdit c(App().application);
        c.Activate();
    }
    EXPECT_EQ(ActiveEditor, nullptr);
}

// A frame tree becomes editors nested as its frames, each with its frame's record; only
// frames without sub-frames load pages. A tree nested deeper than editors are made for
// gives none, and its page is shown alone.
TEST(FrameEditors, OneEditorPerFrameNestedAsTheTree) {
    // The store is global. Emptying it makes the slots allocated below start at 0, which the
    // literal page numbers 1 and 2 rely on.
    ResetDocument();
    // Another test may have left the arrays allocated, so they are only made when absent.
    ASSERT_TRUE(ObjectStore.HasArrays() || ObjectStore.AllocateArrays());
    for (int i = 0; i < 3; ++i) ObjectStore.Page(AllocObjectSlot(testoHtml)).Status = 0;
    // The length 6 takes in the terminating zero after the five letters; stored text carries its
    // own terminator.
    ObjectStore.Page(2).SetStoredText(std::string("Terza", 6));
    TFrameSet set;
    // The references returned by NewFrame are kept while more frames are added, so the set must
    // not move its frames as it grows.
    set.Root = &set.NewFrame();
    set.Root->Spec.Split = SplitMiddleRow;
    TFrame& left = set.NewFrame(set.Root);
    // Assigning the whole Spec also overwrites the page, so Page is set after it.
    left.Spec = Frame(SplitFirstColumn, 0, 30);
    left.Spec.Page = 1;
    TFrame& right = set.NewFrame(set.Root);
    right.Spec = Frame(SplitLastColumn, 30, 70);
    for (int i = 0; i < 2; ++i) {
        TFrame& row = set.NewFrame(&right);
        row.Spec = Frame(i == 0 ? SplitFirstRow : SplitLastRow, 50 * i, 50);
        row.Spec.Page = 2;
    }
    QWidget panel;
    const TEditorSetup setup{nullptr, true, 2, 0};
    // Owned here and parented to panel as well. Being declared after panel, root is destroyed
    // first and leaves its parent before the panel deletes its children.
    std::unique_ptr<TKVEdit> root(
        CreateFrameEditors(App().application, &panel, &panel, setup, *set.Root));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->parentWidget(), &panel);
    const std::vector<TKVEdit*> columns = root->ChildEditors();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0]->Engine().Spec.Page, 1);
    EXPECT_TRUE(columns[0]->Engine().PageLoaded);
    EXPECT_FALSE(columns[1]->Engine().PageLoaded) << "it holds frames";
    const std::vector<TKVEdit*> rows = columns[1]->ChildEditors();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->Engine().Spec.Split, SplitLastRow);
    EXPECT_STREQ(rows[1]->Engine().Text, "Terza");
    root->SetTuttoCreato(true);
    root->SetBounds(0, 0, 400, 200);
    // The right column is 70% of 400 = 280 wide and its second row starts at 50% of 200 = 100.
    // Geometry is relative to the parent editor, so x is 0 and not 120.
    EXPECT_EQ(rows[1]->geometry(), QRect(0, 100, 280, 100));
    // Frees the first tree now; otherwise its editors would still be found in panel by the search
    // below.
    root.reset();

    // A chain of frames one inside the other, one deeper than allowed.
    TFrameSet deep;
    deep.Root = &deep.NewFrame();
    TFrame* last = deep.Root;
    // The root is already one level, so adding MaxFrameDepth frames makes MaxFrameDepth + 1
    // levels.
    for (size_t i = 1; i <= MaxFrameDepth; ++i) last = &deep.NewFrame(last);
    // A refused tree must leave nothing behind: no editor is returned and none stays in panel.
    EXPECT_EQ(CreateFrameEditors(App().application, &panel, &panel, setup, *deep.Root), nullptr);
    EXPECT_TRUE(panel.findChildren<TKVEdit*>().empty());
    ResetDocument();
}

TEST(TKVEdit, SampleLaidOutPageOffscreen) {
    ResetDocument();
    ASSERT_TRUE(ObjectStore.HasArrays() || ObjectStore.AllocateArrays());
    TTableRecord& table = ObjectStore.Table(AllocObjectSlot(tabellaHtml));
    table.Status = 2;
    table.Rows = 2;
    table.Columns = 2;
    table.WidthPercent = 80;
    table.ColumnWidths[0] = 30;
    table.ColumnWidths[1] = 70;
    // One colour for each of the 2 * 2 cells.
    table.CellColors = std::vector<int32_t>{0x00E0FFFF, -1, -1, 0x00FFE0E0};
    TKVEdit editor(App().application);
    editor.Configure(Frame(SplitMiddleColumn, 0, 100), nullptr, TEditorSetup{nullptr, true, 2, 1},
                     false);
    // A hex escape swallows all hex digits that follow it, so the accented letters are safe to
    // write this way only because a space comes next. The three alignment tags are padded with
    // blanks to the same 18 characters.
    editor.SetPageText(
        "<FONT SIZE=5><B>Benvenuti</B><FONT SIZE=3><BR>"
        "Questa \xE8 una pagina di prova del motore di impaginazione: il testo va a capo "
        "da solo quando raggiunge il margine destro, gli spazi doppi  si riducono a uno, "
        "e i <I>corsivi</I>, i <B>grassetti</B> e il <TT>testo fisso</TT> cambiano il "
        "carattere.<BR><$00000001>Un collegamento<%> sottolineato.<HR>"
        "<UL><LI>Primo punto<LI>Secondo punto, un po' pi\xF9 lungo del primo</UL>"
        "<CENTER          >Testo centrato<DIV ALIGN=RIGHT >Testo a destra"
        "<DIV ALIGN=LEFT  ><FONT COLOR=#C00000>Rosso &amp; nero.<$08000000>Cella uno<TF>"
        "Cella due, con un testo che va a capo dentro la sua cella<TF>Tre<TF>Quattro<TE>"
        "Dopo la tabella.");
    editor.SetTuttoCreato(true);
    editor.SetBounds(0, 0, 480, 360);
    editor.show();
    const EditorEngine& e = editor.Engine();
    ASSERT_TRUE(e.PageLoaded);
    EXPECT_GT(e.Lines->LastLine, 8);
    EXPECT_EQ(e.CaretState.CaretChar, 1);
    // Up to the table, lines follow each other without gaps and stay inside the page.
    const int tableLine = static_cast<int>(std::string(e.Text).find("<$08"));
    // Starts at 1 because each line is compared with the one before it.
    for (int i = 1; i <= e.Lines->LastLine && e.Lines->Lines[i].FirstChar < tableLine; ++i) {
        EXPECT_EQ(e.Lines->Lines[i].Top, e.Lines->Lines[i - 1].Bottom) << i;
        EXPECT_LE(e.XPos[e.Lines->Lines[i].FirstChar],
                  e.Lines->Lines[i].Left + e.Lines->Lines[i].Width)
            << i;
    }
    // Renders the widget and its children into a pixmap, so no screen is needed.
    const QImage shot = editor.grab().toImage();
    const auto path = std::filesystem::path(TAVO_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(path);
    EXPECT_TRUE(shot.save(QString::fromStdString((path / "editor_sample_page.png").string())));
    // Something other than the background was drawn.
    const QRgb background = shot.pixel(5, shot.height() / 2);
    int inked = 0;
    // Every second pixel in both directions is enough: at 480 by 360 that is 240 * 180 = 43200
    // samples.
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) inked += shot.pixel(x, y) != background;
    EXPECT_GT(inked, 500);
    EXPECT_EQ(e.BoxCount, 5);
    ResetDocument();
}

} // namespace
} // namespace tavo
