// Pictures and maps made through the program's own commands and the picture dialog: a
// picture added from the menu shows on the page, and a map's zones drawn in the dialog
// survive a save and a reopening and each lead to its page.
#include "PageFixture.h"

#include "app/MainMenus.h"
#include "app/ObjectCreation.h"
#include "app/TFInsBmp.h"
#include "app/Tfcarica.h"
#include "document/ObjectStore.h"
#include "document/view/TClicc.h"
#include "platform/PictureWriter.h"
#include "platform/core/Paths.h"

#include "ModalDriver.h"
#include "MouseAtPlace.h"
#include "PictureDialogSteps.h"
#include "Screenshots.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <filesystem>

namespace tavo::test {
namespace {

// Makes pictures and maps by choosing menu commands in the main window, then checks the object
// store's records, the object's tag in the page text and what stands on the page widget. The
// dialog steps are queued in the modal driver before the menu command that opens the dialog, and
// the checks after the command look at what the dialog left behind. The source pictures are flat
// one-colour GIFs, so a picture can be found on the page by counting pixels of its colour. The map
// test goes further and loads the saved file again, so its zones are tried as the file gave them
// back.
class PictureObjectTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        sample = CopySample();
        // Gif writes into this folder and does not create it.
        std::filesystem::create_directories(dir / "Immagini");
    }
    // A failed write is only an EXPECT: the test is marked as failed but runs on with the path of
    // a file that may not be there.
    std::string Gif(const std::string& name, QSize size, QColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const std::string path = (dir / "Immagini" / name).string();
        EXPECT_TRUE(SaveAsGif(image, path));
        return path;
    }
    // Counts exact matches on a fresh grab of the page. The mask drops the alpha byte, so only
    // red, green and blue are compared; a pixel blended or smoothed to a near colour does not
    // count.
    int Pixels(QRgb colour) {
        const QImage page = PaintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                n += (page.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }
    int ShownPage() { return Engine().Spec.Page; }
    // Only the visible zones, from left to right, since findChildren knows nothing of their places
    // on the page. Ask again after a change of page instead of keeping the pointers.
    std::vector<TClicc*> HotSpots() {
        std::vector<TClicc*> spots;
        for (TClicc* s : PaintBox()->findChildren<TClicc*>())
            if (s->isVisible()) spots.push_back(s);
        std::sort(spots.begin(), spots.end(), [](TClicc* a, TClicc* b) { return a->x() < b->x(); });
        return spots;
    }
    std::string sample;
    ModalDriver modal;
};

TEST_F(PictureObjectTest, APictureAddedThroughTheDialogShowsOnThePage) {
    TfPrinc& w = OpenFocused(sample);
    const std::string green = Gif("verde.gif", {60, 40}, QColor(0, 160, 0));
    ClickPage(PointOf(IndexOf("Questo")));
    const int pictures = ObjectStore.Count(immagine);
    // An ASSERT that fails in here leaves only this step, not the test, which goes on after the
    // menu choice.
    modal.Then([&](QWidget* window) {
        auto* d = qobject_cast<Tfcarica*>(window);
        ASSERT_TRUE(d);
        ChooseFile(*d, green);
        PressToClose(d->BCarica);
    });
    // Taken before the insertion because the page may already hold this green. The wait below then
    // asks for 60 * 40 = 2400 pixels more, the whole picture at its own size; one scaled down or
    // partly hidden would not reach that.
    const int before = Pixels(qRgb(0, 160, 0));
    ChooseWithTheMouse(w, "Inserisci1/Immagine1/Nuovaimmagine1");
    ASSERT_EQ(ObjectStore.Count(immagine), pictures + 1);
    // The count before the insertion is the index of the new record, as records are numbered from
    // 0.
    EXPECT_NE(Text().find(MakeObjectTag(MakeObjectRef(immagine, uint32_t(pictures)))),
              std::string::npos);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Pixels(qRgb(0, 160, 0)) >= before + 60 * 40; }, 2000))
        << "the picture is painted on the page";
    SaveScreenshot(w, "picture_added_on_page");
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

// A picture on the clipboard goes through the clipboard-picture form, which writes it as a
// file, then through the picture dialog, which opens on that file.
TEST_F(PictureObjectTest, APastedPictureOpensThePictureDialogOnItsFile) {
    TfPrinc& w = OpenFocused(sample);
    QImage image(50, 30, QImage::Format_RGB32);
    image.fill(QColor(230, 120, 0));
    QGuiApplication::clipboard()->setImage(image);
    ClickPage(PointOf(IndexOf("Questo")));
    const int pictures = ObjectStore.Count(immagine);
    // The two steps answer two windows in the order in which they open: the clipboard form first,
    // then the picture dialog that follows its button.
    modal.Then([](QWidget* window) {
        ASSERT_EQ(window, FInsBmp);
        ClickAt(FInsBmp->BGif);
    });
    modal.Then([&](QWidget* window) {
        auto* d = qobject_cast<Tfcarica*>(window);
        ASSERT_TRUE(d);
        EXPECT_EQ(FromQString(d->EAlias->text()), "Img da clipboard");
        EXPECT_EQ(d->EdimX->text(), "50");
        EXPECT_EQ(PathFromQString(d->Folder()), ExtractionFolder);
        EXPECT_EQ(d->FileListBox1->currentIndex().data().toString().toStdString(),
                  FileNamePart(FInsBmp->PastedPicturePath));
        PressToClose(d->BCarica);
    });
    ChooseWithTheMouse(w, "Inserisci1/Immagine1/Immaginedaclipboard1");
    ASSERT_EQ(ObjectStore.Count(immagine), pictures + 1);
    const TImageRecord& made = ObjectStore.Image(pictures);
    EXPECT_EQ(made.Alias.str(), "Img da clipboard");
    EXPECT_EQ(made.SourcePath(), FInsBmp->PastedPicturePath);
    EXPECT_EQ(ClipboardPicturePending, 0);
    EXPECT_NE(Text().find(MakeObjectTag(MakeObjectRef(immagine, uint32_t(pictures)))),
              std::string::npos);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

TEST_F(PictureObjectTest, AMapsTwoZonesAreSavedReopenedAndEachLeadsToItsPage) {
    TfPrinc& w = OpenFocused(sample);
    ASSERT_GE(ObjectStore.Count(testoHtml), 3);
    const std::string mapFile = Gif("mappa.gif", {200, 100}, QColor(0, 0, 200));
    const int32_t cover = ShownPage();
    std::vector<int32_t> others;
    // A deleted page keeps its slot and is still counted, so the count of at least 3 does not
    // promise two usable targets; hence the check on the size afterwards. The cover is left out
    // because a zone leading to the page already on show would prove nothing.
    for (int32_t p = 0; p < ObjectStore.Count(testoHtml) && others.size() < 2; ++p)
        if (p != cover && ObjectStore.Page(p).Status != FreePage) others.push_back(p);
    ASSERT_EQ(others.size(), 2u);
    const int32_t first = others[0], second = others[1];
    ClickPage(PointOf(IndexOf("Questo")));
    modal.Then([&](QWidget* window) {
        auto* d = qobject_cast<Tfcarica*>(window);
        ASSERT_TRUE(d);
        ChooseFile(*d, mapFile);
        ClickAtItsPlace(d->BInsZona);
        // back() is the zone just inserted, so each one is drawn and given its page before the
        // next is added. The first spans x 20 to 70 and the second 120 to 180 in a picture 200
        // wide: they do not overlap, and their order from left to right is known.
        DrawZone(*d, *d->Zones.back(), {20, 10}, {50, 40});
        ASSERT_TRUE(ChooseComboEntry(d->CBPage, first));
        ClickAtItsPlace(d->BInsZona);
        DrawZone(*d, *d->Zones.back(), {120, 50}, {60, 30});
        ASSERT_TRUE(ChooseComboEntry(d->CBPage, second));
        SaveScreenshot(*d, "map_dialog_two_zones");
        PressToClose(d->BCarica);
    });
    ChooseWithTheMouse(w, "Inserisci1/Immagine1/Nuovamappacliccabile1");
    ASSERT_EQ(ObjectStore.Count(mappaClic), 1);

    ChooseWithTheMouse(w, "File1/Salva1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.DocumentModified == 0; }, 2000));
    w.RunFileDialog = [&](const FileDialogRequest&) { return std::optional<std::string>(sample); };
    ChooseWithTheMouse(w, "File1/Carica1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return HotSpots().size() == 2; }, 3000))
        << "the reopened map has its two zones on the page";
    QTest::qWait(400);
    SaveScreenshot(w, "map_reopened_on_page");
    for (TClicc* spot : HotSpots()) EXPECT_TRUE(spot->CEdit()) << "outlined in editor mode";
    const TImageMapRecord& map = ObjectStore.ImageMap(0);
    EXPECT_EQ(map.Zones[0].TargetPage, first);
    EXPECT_EQ(map.Zones[1].TargetPage, second);
    EXPECT_EQ(map.Zones[0].Width, 50);
    EXPECT_EQ(map.Zones[1].Height, 30);

    // Each round starts on the cover with both zones on show, follows one of them and goes back.
    // The wait at the end is what lets the next round find its two zones.
    for (int32_t target : {first, second}) {
        SCOPED_TRACE(target);
        const std::vector<TClicc*> spots = HotSpots();
        ASSERT_EQ(spots.size(), 2u);
        // The first zone was drawn at x 20 and the second at 120, so the sorted list has them at 0
        // and 1.
        TClicc* spot = spots[target == first ? 0 : 1];
        EXPECT_EQ(spot->TargetPage, target);
        ASSERT_EQ(ClickAtItsPlace(spot), spot) << "the zone is under the pointer";
        ASSERT_TRUE(QTest::qWaitFor([&] { return ShownPage() == target; }, 2000));
        w.ShowPage(cover, true, true, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return HotSpots().size() == 2; }, 2000));
    }
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

} // namespace
} // namespace tavo::test
