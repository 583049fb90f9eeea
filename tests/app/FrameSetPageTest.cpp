// A frame-set page in the main window: the sample's page in three frames, reached with the
// mouse through its link on the cover, laid out whole in reader view, and a click into a
// frame making that frame's editor the one commands act on.
#include "PageFixture.h"
#include "Screenshots.h"

#include "MouseAtPlace.h"
#include "app/ProgramMode.h"
#include "document/FrameSet.h"

#include <QToolButton>

namespace tavo::test {
namespace {

class FrameSetPage : public PageTest {
protected:
    TfPrinc& Open() { return OpenFocused(CopySample()); }
    void Press(QToolButton* button) {
        ASSERT_EQ(ClickAtItsPlace(button), button);
        QTest::qWait(100);
    }
    // Reader view of the cover, then its link to the page in three frames clicked.
    void ShowFramesPageInReaderView(TfPrinc& w) {
        Press(w.BModoEdit);
        ASSERT_EQ(ProgramMode, ReaderView);
        ClickPage(PointOf(IndexOf("pagina a tre sezioni") + 2));
        ASSERT_TRUE(QTest::qWaitFor([] { return CurrentPage == FramesPage; }, 2000));
        QTest::qWait(50);
    }
    // The editors of the frames without sub-frames, in the tree's order.
    static std::vector<TKVEdit*> Leaves(TKVEdit& top) {
        std::vector<TKVEdit*> leaves;
        std::vector<TKVEdit*> pending{&top};
        while (!pending.empty()) {
            TKVEdit* e = pending.back();
            pending.pop_back();
            const std::vector<TKVEdit*> children = e->ChildEditors();
            if (children.empty()) leaves.push_back(e);
            for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
        }
        return leaves;
    }
    static QRect OnPanel(TfPrinc& w, TKVEdit* e) {
        return QRect(e->mapTo(w.Panel1, QPoint(0, 0)), e->size());
    }
};

TEST_F(FrameSetPage, ReaderViewLaysOutEveryFrameAtOnce) {
    TfPrinc& w = Open();
    ShowFramesPageInReaderView(w);
    TKVEdit& root = *w.PageView;
    ASSERT_EQ(ObjectStore.Page(FramesPage).Multitext, 0);
    ASSERT_NE(FrameSetRoot(ObjectStore.Multitext(0)), nullptr);
    EXPECT_EQ(w.FramePageShown, 1);
    ASSERT_EQ(root.ChildEditors().size(), 2u);
    const std::vector<TKVEdit*> leaves = Leaves(root);
    ASSERT_EQ(leaves.size(), 3u);
    // Each frame shows its own page; the editors that hold frames show none.
    EXPECT_EQ(leaves[0]->Engine().Spec.Page, CoverPage);
    EXPECT_NE(std::strstr(leaves[0]->Engine().Text, "Benvenuti"), nullptr);
    EXPECT_NE(std::strstr(leaves[1]->Engine().Text, "Un'immagine nel testo"), nullptr);
    EXPECT_NE(std::strstr(leaves[2]->Engine().Text, "Una tabella"), nullptr);
    EXPECT_FALSE(root.ScrollBox()->isVisible());

    // A column of 40 % on the left; on the right two rows of half its height each.
    const int W = w.Panel1->width();
    const int H = w.Panel1->height();
    EXPECT_EQ(OnPanel(w, leaves[0]), QRect(0, 0, W * 40 / 100, H));
    const int right = W * 40 / 100;
    const int rightWidth = W * 60 / 100;
    EXPECT_EQ(OnPanel(w, leaves[1]), QRect(right, 0, rightWidth, H * 50 / 100));
    EXPECT_EQ(OnPanel(w, leaves[2]), QRect(right, H * 50 / 100, rightWidth, H * 50 / 100));
    for (TKVEdit* leaf : leaves) {
        EXPECT_TRUE(leaf->isVisible());
        EXPECT_TRUE(leaf->ScrollBox()->isVisible());
        EXPECT_GT(leaf->Engine().Lines->LastLine, 0) << "laid out";
    }
    // No frame is the active editor until one is clicked.
    EXPECT_EQ(ActiveEditor, nullptr);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
    SaveScreenshot(w, "frame_set_reader");
}

TEST_F(FrameSetPage, ClickingIntoAFrameMakesItTheActiveEditor) {
    TfPrinc& w = Open();
    ShowFramesPageInReaderView(w);
    const std::vector<TKVEdit*> leaves = Leaves(*w.PageView);
    ASSERT_EQ(leaves.size(), 3u);
    for (TKVEdit* leaf : {leaves[1], leaves[2], leaves[0]}) {
        ClickPage(PointOf(3, leaf), Qt::LeftButton, leaf);
        EXPECT_EQ(ActiveEditor, leaf);
        EXPECT_EQ(w.LastActiveEditor, leaf);
        EXPECT_EQ(leaf->BevelOuter(), Bevel::Lowered);
        for (TKVEdit* other : leaves)
            if (other != leaf) {
                EXPECT_EQ(other->BevelOuter(), Bevel::None);
            }
    }
    // A page link in a frame is followed as on a page alone.
    ClickPage(PointOf(IndexOf("Torna alla copertina", leaves[1]) + 2, leaves[1]), Qt::LeftButton,
              leaves[1]);
    EXPECT_TRUE(QTest::qWaitFor([] { return CurrentPage == CoverPage; }, 2000));
}

// In editor mode the frames are shown while the frames button is down (as it starts);
// up, the page is shown alone to be edited. In frames, the page commands act on the page of
// the frame clicked.
TEST_F(FrameSetPage, InEditorModeTheFramesButtonShowsTheFramesOrThePageAlone) {
    TfPrinc& w = Open();
    ASSERT_TRUE(w.BFrame->isChecked());
    w.ShowPage(FramesPage, true, true, false);
    QTest::qWait(50);
    std::vector<TKVEdit*> leaves = Leaves(*w.PageView);
    ASSERT_EQ(leaves.size(), 3u);
    ClickPage(PointOf(3, leaves[2]), Qt::LeftButton, leaves[2]);
    EXPECT_EQ(ActiveEditor, leaves[2]);
    EXPECT_EQ(w.CurrentPageId(), TablePage);

    Press(w.BFrame);
    ASSERT_FALSE(w.BFrame->isChecked());
    EXPECT_TRUE(w.PageView->ChildEditors().empty());
    EXPECT_NE(std::strstr(w.PageView->Engine().Text, "Tre sezioni"), nullptr);
    EXPECT_EQ(w.CurrentPageId(), FramesPage);
    Press(w.BFrame);
    EXPECT_EQ(Leaves(*w.PageView).size(), 3u);
}

} // namespace
} // namespace tavo::test
