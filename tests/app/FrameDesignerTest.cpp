// The frame-set designer as the main window opens it: dividing frames, choosing their pages
// and sizes with the mouse, a private copy that Cancel drops, OK with only a root deleting
// the frame set, and templates saved and loaded through its buttons.
#include "AppFixture.h"
#include "ModalDriver.h"
#include "MouseAtPlace.h"
#include "Screenshots.h"

#include "app/ProgramMode.h"
#include "app/Tfframes.h"
#include "document/FrameSet.h"
#include "document/view/TKVEdit.h"
#include "document/view/TKVPreview.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// The designer is modal, so a test hands its work to Design as a step, which runs while the dialog
// is open, and looks at the stored records after Design returns. Inside a step the tree is the
// designer's working copy; StoredRoot reads the one in the ObjectStore.
class FrameDesigner : public AppTest {
protected:
    // Works on a copy of the sample document, so changes made by one test do not reach the next.
    TfPrinc& Open(int page) {
        TfPrinc& w = OpenFocused(CopySample());
        w.ShowPage(page, true, true, false);
        QTest::qWait(50);
        return w;
    }
    // The designer from the Finestre menu, `step` acting on it.
    void Design(std::function<void(Tfframes&)> step) {
        // The step is queued before the menu is used, because choosing the entry does not return
        // until the dialog is closed.
        driver.Then([step](QWidget* window) {
            auto* d = qobject_cast<Tfframes*>(window);
            ASSERT_TRUE(d) << window->objectName().toStdString();
            step(*d);
            // A step that forgets to close the designer, or leaves early on a failed ASSERT, would
            // keep the modal loop running for good; rejecting it lets the test end with a failure.
            if (d->isVisible()) {
                ADD_FAILURE() << "the designer was left open";
                d->reject();
            }
        });
        ChooseWithTheMouse(*fPrinc, "Finestre1/Frame1");
        QTest::qWait(50);
    }
    // A frame's panel clicked with the mouse near its corner, where no sub-frame covers it.
    static void ClickFrame(Tfframes& d, const TFrame* frame) {
        // Row panels start 5 pixels in from the side of their parent, so the point (2, 2) still
        // belongs to the parent even when it is divided.
        TFramePanel* panel = d.PanelOf(frame);
        ASSERT_TRUE(panel);
        const QPoint at = panel->mapTo(&d, QPoint(2, 2));
        // Checked before the click, since mouseClick would deliver the event to the panel even if
        // another widget covered it.
        ASSERT_EQ(d.childAt(at), panel) << frame->Spec.Name.str();
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(2, 2));
    }
    // The old number is selected so that the typing replaces it, and Return makes the box take the
    // value.
    static void Type(QSpinBox* box, const char* text) {
        ClickAt(box);
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // No Return here, as in a dialog it could press the default button.
    static void Type(QLineEdit* edit, const char* text) {
        ClickAt(edit);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Direct sub-frames only, in the order they are laid out; the shares of one parent add up to
    // 100.
    static std::vector<int32_t> Sizes(const TFrame& parent) {
        std::vector<int32_t> sizes;
        for (const TFrame* f : parent.Children) sizes.push_back(f->Spec.SizePercent);
        return sizes;
    }
    // Null when the record has no tree, as after the frame set is deleted.
    static const TFrame* StoredRoot(int32_t index) {
        return FrameSetRoot(ObjectStore.Multitext(index));
    }

    // Also takes the steps for dialogs the designer opens itself, queued from within a running
    // step.
    ModalDriver driver;
};

TEST_F(FrameDesigner, DividesAFrameAndChoosesItsPagesAndSizesWithTheMouse) {
    TfPrinc& w = Open(CoverPage);
    // Cleared so that the 1 expected at the end can only come from what the designer stored.
    w.DocumentModified = 0;
    Design([&](Tfframes& d) {
        EXPECT_EQ(d.windowTitle(),
                  ToQString("Multitesto: testo composto da pi\xF9 sezioni (frames)"));
        TFrame* root = d.WorkTree()->Root;
        EXPECT_EQ(SelectedFrame, root);
        EXPECT_EQ(d.CBPage->currentRow(), CoverPage) << "a new frame set starts on its page";
        // The label names the parent: a dash for the root, which has none, and "Root" once a row
        // is selected.
        EXPECT_EQ(d.Label9->text(), "-");

        Type(d.SERigheCol, "3");
        ClickAt(d.BInsRighe);
        ASSERT_EQ(root->Children.size(), 3u);
        // The value the root gets by being divided into rows.
        EXPECT_EQ(root->Spec.Split, SplitMiddleColumn);
        TFrame* middle = root->Children[1];
        // Three rows share 100 in whole percents as 33, 33 and 34, the last taking the remainder.
        // The middle one thus starts at 33.
        EXPECT_EQ(middle->Spec.PositionPercent, 33);
        EXPECT_EQ(d.PanelOf(root)->geometry(), d.Panel1->rect());
        // Position and size are percents of the parent's height, cut to whole pixels, with 5
        // pixels left free on either side.
        EXPECT_EQ(d.PanelOf(middle)->geometry(),
                  QRect(5, d.Panel1->height() * 33 / 100, d.Panel1->width() - 10,
                        d.Panel1->height() * 33 / 100));
        EXPECT_EQ(d.LabelPad->text(), "Genitore, figlio di");

        // Rows cannot go into a row: the message, and nothing made.
        ClickFrame(d, middle);
        EXPECT_EQ(SelectedFrame, middle);
        EXPECT_EQ(d.Label9->text(), "Root");
        EXPECT_EQ(d.LabelPad->text(), "Figlio di");
        // A click on the frame already selected shows nothing again.
        {
            // With its signals blocked the list moves without giving the frame that page. If the
            // second click showed the frame again, the row would jump back, so PicturePage staying
            // selected proves that it did nothing.
            const QSignalBlocker quiet(d.CBPage);
            d.CBPage->setCurrentRow(PicturePage);
        }
        ClickFrame(d, middle);
        EXPECT_EQ(d.CBPage->currentRow(), PicturePage);
        // Black marks the selected frame, grey the others.
        EXPECT_EQ(d.PanelOf(middle)->palette().color(QPalette::Window), QColor(Qt::black));
        EXPECT_EQ(d.PanelOf(root)->palette().color(QPalette::Window), QColor(192, 192, 192));
        ClickAt(d.BInsRighe);
        EXPECT_EQ(sink.lastText(), "Non si possono inserire righe in un frame \"riga\"");
        EXPECT_TRUE(middle->Children.empty());

        // Its page chosen in the list, and shown in the preview.
        ClickItemAtItsPlace(d.CBPage, d.CBPage->model()->index(TablePage, 0));
        EXPECT_EQ(middle->Spec.Page, TablePage);
        ASSERT_TRUE(d.KVPreview1->isVisible());
        ASSERT_TRUE(d.KVPreview1->Editor());
        EXPECT_EQ(d.KVPreview1->Editor()->Engine().Spec.Page, TablePage);
        EXPECT_EQ(d.Edit1->text(), "Una tabella");

        // The first row into two columns, the second with the picture page.
        ClickFrame(d, root->Children[0]);
        Type(d.SERigheCol, "2");
        // Columns may go into a row, where rows were just refused.
        ClickAt(d.BInsColonne);
        ASSERT_EQ(root->Children[0]->Children.size(), 2u);
        ClickFrame(d, root->Children[0]->Children[1]);
        ClickItemAtItsPlace(d.CBPage, d.CBPage->model()->index(PicturePage, 0));

        // The last row grown by 10 takes it from the first; growing the first row to 100
        // is refused and its size shown again.
        TFrame* last = root->Children[2];
        ClickFrame(d, last);
        Type(d.SEperc, "44");
        // From 33, 33 and 34, raising the last to 44 needs 10 more, and the first gives them: 33 -
        // 10 = 23. The middle row is left alone.
        EXPECT_EQ(Sizes(*root), (std::vector<int32_t>{23, 33, 44}));
        // What remains for the other rows, 100 - 44.
        EXPECT_EQ(d.Label4->text(), "56");
        ClickFrame(d, root->Children[0]);
        // Going from 23 to 100 would need 77 more, all that the other two rows have together (33 +
        // 44), so nothing would be left for them.
        Type(d.SEperc, "100");
        EXPECT_EQ(sink.lastText(), "Provare a modificare altrove!");
        EXPECT_EQ(d.SEperc->value(), 23);
        EXPECT_EQ(Sizes(*root), (std::vector<int32_t>{23, 33, 44}));

        Type(d.Etitolo, "Tre righe");
        EXPECT_TRUE(SaveScreenshot(d, "frame_designer"));
        PressToClose(d.Bok);
    });
    TPageRecord& page = ObjectStore.Page(CoverPage);
    // Status 2 goes with a page that has a frame set; a normal page has 0.
    EXPECT_EQ(page.Status, 2);
    ASSERT_GE(page.Multitext, 1) << "the sample's own frame set is the first";
    const TMultitextRecord& rec = ObjectStore.Multitext(page.Multitext);
    EXPECT_EQ(rec.Status, 2);
    EXPECT_EQ(rec.Name.str(), "Tre righe");
    const TFrame* root = StoredRoot(page.Multitext);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->Children.size(), 3u);
    EXPECT_EQ(root->Children[1]->Spec.Page, TablePage);
    EXPECT_EQ(root->Children[0]->Children[1]->Spec.Page, PicturePage);
    EXPECT_EQ(w.DocumentModified, 1);
    // The selection pointed into the designer's working copy, so it must not outlive the dialog.
    EXPECT_EQ(SelectedFrame, nullptr);

    // In reader view the page shows its four frames.
    ClickAt(w.BModoEdit);
    QTest::qWait(100);
    ASSERT_EQ(ProgramMode, ReaderView);
    ASSERT_EQ(w.PageView->ChildEditors().size(), 3u);
    // The top level has three editors and the first of them holds two more, so the frames that
    // show a page are 2 + 1 + 1 = 4.
    EXPECT_EQ(w.PageView->ChildEditors()[0]->ChildEditors().size(), 2u);
}

TEST_F(FrameDesigner, CancelDropsTheCopyAndOkStoresANewTree) {
    Open(FramesPage);
    // Holding the shared pointer keeps the stored tree alive, so the raw pointer into it stays
    // usable, and lets the test tell later whether the record still has the same tree.
    const std::shared_ptr<FrameTree> before = ObjectStore.Multitext(0).RootFrame;
    const TFrame* right = StoredRoot(0)->Children[1];
    Design([&](Tfframes& d) {
        EXPECT_NE(d.WorkRecord.RootFrame, before) << "a copy";
        EXPECT_EQ(d.WorkIndex, 0);
        TFrame* copy = d.WorkTree()->Root->Children[1];
        ASSERT_EQ(copy->Children.size(), 2u);
        EXPECT_EQ(copy->Children[1]->Spec.Page, TablePage) << "pages kept";
        ClickFrame(d, copy);
        // Removes the sub-frames of the selected frame, which is why the frame is clicked first.
        ClickAt(d.BCancellaFigli);
        EXPECT_TRUE(copy->Children.empty());
        ClickAt(d.BAnnulla);
    });
    // The very same tree object, not merely an equal one.
    EXPECT_EQ(ObjectStore.Multitext(0).RootFrame, before);
    EXPECT_EQ(right->Children.size(), 2u) << "the stored tree is untouched";

    // A second designer copies the stored tree afresh, so the sub-frames removed before Cancel are
    // there again.
    Design([&](Tfframes& d) {
        TFrame* left = d.WorkTree()->Root->Children[0];
        ClickFrame(d, left);
        EXPECT_TRUE(d.KVPreview1->isVisible()) << "a frame without sub-frames shows its page";
        EXPECT_TRUE(SaveScreenshot(d, "frame_designer_preview"));
        // Only the angle brackets are dropped from the name and the i between them is kept, so
        // "sin<i>stra" is stored as "sinistra".
        Type(d.Esezione, "sin<i>stra");
        // A page found by a word of its title; the edit keeps the word.
        Type(d.Edit1, "tabel");
        ClickAt(d.BCerca);
        EXPECT_EQ(left->Spec.Page, TablePage);
        EXPECT_EQ(d.Edit1->text(), "tabel");
        // A new page made from the designer is the frame's page.
        Type(d.Edit1, "Indice");
        // Queued before the button is clicked, since the form it opens is modal too and would
        // block the click.
        driver.Then([](QWidget* form) {
            EXPECT_EQ(form->objectName(), "FParsNewText");
            PressToClose(form->findChild<QWidget*>("Bok"));
        });
        ClickAt(d.BCreaNuovo);
        // The sample's pages are 0 to 3, so the new one gets number 4, and its row in the list is
        // the same number.
        EXPECT_EQ(left->Spec.Page, 4);
        EXPECT_EQ(d.CBPage->currentRow(), 4);
        PressToClose(d.Bok);
    });
    // OK puts a new tree in the record and does not alter the old one in place.
    const std::shared_ptr<FrameTree> after = ObjectStore.Multitext(0).RootFrame;
    EXPECT_NE(after, before);
    const TFrame* left = StoredRoot(0)->Children[0];
    EXPECT_EQ(left->Spec.Name.str(), "sinistra");
    EXPECT_EQ(left->Spec.Page, 4);
    EXPECT_EQ(ObjectStore.Page(4).Title.str(), "Indice");
    EXPECT_EQ(StoredRoot(0)->Children[1]->Children.size(), 2u);
}

TEST_F(FrameDesigner, OkWithOnlyTheRootDeletesTheFrameSet) {
    Open(FramesPage);
    Design([&](Tfframes& d) {
        // The answer is laid down first, because the question is asked while the click is still
        // being handled.
        sink.answer(IDYES);
        ClickAt(d.BCancella);
        EXPECT_EQ(sink.shown.at(0).text, "Vuoi davvero cancellare tutti i frame?");
        EXPECT_TRUE(d.WorkTree()->Root->Children.empty());
        EXPECT_EQ(d.CBPage->currentRow(), FramesPage) << "the root shows the base page";
        ClickAt(d.BCancellaFigli); // the root: cleared again, without a question
        // Still the one message from before, so clearing the root again asked nothing.
        EXPECT_EQ(sink.shown.size(), 1u);
        PressToClose(d.Bok);
    });
    EXPECT_EQ(sink.lastText(), "La pagina non contiene che un frame: \xE8 stato cancellato.");
    // The record stays in its slot and is marked by Status 1, against the 2 of a frame set in use;
    // its tree is released and the page no longer points to it.
    EXPECT_EQ(ObjectStore.Multitext(0).Status, 1);
    EXPECT_EQ(StoredRoot(0), nullptr);
    EXPECT_EQ(ObjectStore.Page(FramesPage).Multitext, -1);
    EXPECT_EQ(ObjectStore.Page(FramesPage).Status, 0) << "a normal page again";
}

TEST_F(FrameDesigner, TemplatesAreSavedAndLoadedThroughTheirButtons) {
    TfPrinc& w = Open(FramesPage);
    const std::string saved = (dir / "tre.frm").string();
    const std::string damaged = (dir / "rotto.frm").string();
    // The stream is a temporary, so the file is written out and closed by the end of this line.
    std::ofstream(damaged, std::ios::binary) << std::string(150, '\x7f');
    std::vector<FileDialogRequest> requests;
    // Captured by reference below: changing it later changes the file the next dialog returns.
    std::string answer = saved;
    // Stands in for the system's file dialog and keeps each request, so that titles, filters and
    // suggested names can be checked at the end.
    w.RunFileDialog = [&](const FileDialogRequest& r) {
        requests.push_back(r);
        return std::optional(answer);
    };
    Design([&](Tfframes& d) {
        ClickAt(d.BSalva);
        ASSERT_TRUE(fs::exists(saved));
        // A fixed 112 bytes and 56 for each frame: the root, its two sub-frames and the two within
        // the right one make five, so 392 in all.
        EXPECT_EQ(fs::file_size(saved), 112u + 5 * 56);

        // The frames are cleared first, so those seen after loading can only have come from the
        // file.
        sink.answer(IDYES);
        ClickAt(d.BCancella);
        ClickAt(d.Bcarica);
        const TFrame* root = d.WorkTree()->Root;
        ASSERT_EQ(root->Children.size(), 2u);
        ASSERT_EQ(root->Children[1]->Children.size(), 2u);
        EXPECT_EQ(root->Children[1]->Children[0]->Spec.Page, 0) << "a template holds no pages";
        EXPECT_EQ(SelectedFrame, root);
        EXPECT_TRUE(d.PanelOf(root->Children[1]->Children[1])->isVisible());

        // A damaged template leaves a fresh root and says so.
        answer = damaged;
        ClickAt(d.Bcarica);
        EXPECT_EQ(sink.lastText(), "Errore caricando il file!");
        // A failed load leaves no half-read tree behind.
        EXPECT_TRUE(d.WorkTree()->Root->Children.empty());
        ClickAt(d.BAnnulla);
    });
    // One save and two loads, in that order.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].title, "Salva reticolo di un Multitesto");
    EXPECT_EQ(requests[0].filter, "Modelli Multitesto (*.frm)|*.frm");
    EXPECT_EQ(requests[0].defaultExt, "frm");
    EXPECT_FALSE(requests[1].save);
    EXPECT_EQ(requests[1].title, "Carica file reticolo Multitesto");
    EXPECT_EQ(requests[1].fileName, saved) << "the name saved last";
    // Saving, clearing and loading touched only the working copy, so after Cancel the stored tree
    // still has its pages, which the template would have set to 0.
    EXPECT_EQ(StoredRoot(0)->Children[1]->Children[0]->Spec.Page, PicturePage);
}

} // namespace
} // namespace tavo::test
