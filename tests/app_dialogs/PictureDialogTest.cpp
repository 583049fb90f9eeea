// The picture and map dialog on its own, used with the mouse: a file chosen from the lists,
// its transparency made on a copy, OK and Cancel, the name question, and zones drawn over
// the picture.
#include "app/ObjectCreation.h"
#include "app/Tfcarica.h"
#include "app/logic/PictureChoice.h"
#include "convert/GifRewrite.h"
#include "document/KvxFile.h"
#include "document/ProgramSettings.h"
#include "platform/PictureWriter.h"
#include "platform/core/GifTransparency.h"
#include "platform/core/Paths.h"

#include "DialogFixture.h"
#include "ModalDriver.h"
#include "MouseAtPlace.h"
#include "PictureDialogSteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeView>

#include <filesystem>
#include <fstream>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PictureDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        saved_ = ProgramSettings;
        ProgramSettings.LavoroPath = (dir / "lavoro").string() + "/";
        fs::create_directories(dir / "lavoro");
        fs::create_directories(dir / "Immagini");
    }
    void TearDown() override {
        DialogTest::TearDown();
        ProgramSettings = saved_;
    }
    // A GIF of `size`, red with its bottom-left quarter blue, in the pictures' folder.
    std::string Gif(const std::string& name, QSize size = {40, 30}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(200, 0, 0));
        for (int y = size.height() / 2; y < size.height(); ++y)
            for (int x = 0; x < size.width() / 2; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
        const std::string path = (dir / "Immagini" / name).string();
        EXPECT_TRUE(SaveAsGif(image, path));
        return path;
    }
    // Five pages, and a map (object 0) on the GIF at `path`.
    TImageMapRecord& MapOnFivePages(const std::string& path) {
        for (const char* title : {"uno", "due", "tre", "quattro", "cinque"}) Page(title);
        TImageMapRecord& map = ObjectStore.ImageMap(AllocObjectSlot(mappaClic));
        map.Status = 0;
        map.SetSourcePath(path);
        return map;
    }
    std::vector<std::string> Extracted() const {
        std::vector<std::string> names;
        if (ExtractionFolder.empty() || !fs::exists(ExtractionFolder)) return names;
        for (const auto& e : fs::directory_iterator(ExtractionFolder))
            if (e.path().extension() != ".lock" && e.path().filename().string()[0] != '.')
                names.push_back(e.path().filename().string());
        return names;
    }
    TProgramSettings saved_;
};

// A new picture: the file chosen in the list shows with its size, "Trasparente" writes a
// copy in the document's folder while the user's file stays as it was, and OK stores the
// path as chosen with the copy as the file the picture is read from.
TEST_F(PictureDialogTest, APictureIsChosenMadeTransparentOnACopyAndKeptAsChosen) {
    const std::string logo = Gif("Logo Blu.GIF");
    const std::string before = FileBytes(logo);
    TImageRecord record;
    Tfcarica d;
    d.SetupImageDialog(immagine, -1, record);
    Show(d);
    EXPECT_EQ(d.windowTitle(), "Caricamento immagini");
    EXPECT_TRUE(d.PanImm->isVisible());
    EXPECT_FALSE(d.PanMappa->isVisible());
    EXPECT_EQ(d.EAlias->cursorPosition(), 0) << "the name shows its start";
    ChooseFile(d, logo);
    EXPECT_EQ(d.EdimX->text(), "40");
    EXPECT_EQ(d.EdimY->text(), "30");
    EXPECT_FALSE(d.CBtrasp->isChecked());

    Press(d.CBtrasp);
    EXPECT_TRUE(d.CBtrasp->isChecked());
    EXPECT_EQ(FileBytes(logo), before) << "the user's file is never rewritten";
    ASSERT_EQ(Extracted(), std::vector<std::string>{"Logo Blu.GIF"});
    const std::string copy = JoinPath(ExtractionFolder, "Logo Blu.GIF");
    EXPECT_EQ(IsGifTransparent(copy), GifTransparent);
    EXPECT_EQ(d.TransparentColour, 0xFF0000) << "the bottom-left pixel, blue";
    // The preview lets the silver through where the picture is blue.
    const QImage shown = d.PaintBox1->grab().toImage();
    EXPECT_EQ(shown.pixel(2, 28), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(shown.pixel(30, 5), qRgb(200, 0, 0));
    SaveScreenshot(d, "Tfcarica_picture");

    Press(d.AllineaItems[2]);
    Type(d.EAlias, "Logo");
    Press(d.BCarica);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(record.Path.str(), logo) << "the path as chosen, its letters as they were";
    EXPECT_EQ(record.SourcePath(), copy);
    EXPECT_EQ(record.Transparent, 0xFF0000);
    EXPECT_EQ(record.Status, 0);
    EXPECT_EQ(record.Alias.str(), "Logo");
    EXPECT_EQ(record.VAlign, 5);
    EXPECT_EQ(record.Width, 40);
    EXPECT_EQ(record.Height, 30);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();
}

// An existing picture edited and cancelled: its record and its file are as they were, and
// the copy made meanwhile is gone.
TEST_F(PictureDialogTest, CancelUndoesTheTransparencyAndTheRecordStaysAsItWas) {
    const std::string path = Gif("foto.gif");
    const std::string before = FileBytes(path);
    const int32_t i = Picture("foto", Qt::red);
    ObjectStore.Image(i).SetSourcePath(path);
    ObjectStore.Image(i).Status = 0;
    {
        Tfcarica d;
        d.SetupImageDialog(immagine, i, ObjectStore.Image(i));
        Show(d);
        EXPECT_EQ(d.EdimX->text(), "40") << "the object's own picture is shown";
        EXPECT_EQ(FromQString(d.Folder()), (dir / "Immagini").string());
        EXPECT_EQ(d.FileListBox1->currentIndex().data().toString(), "foto.gif");
        Press(d.CBtrasp);
        EXPECT_EQ(Extracted().size(), 1u);
        Press(d.BAnnulla);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_TRUE(Extracted().empty());
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(ObjectStore.Image(i).SourcePath(), path);
    EXPECT_EQ(ObjectStore.Image(i).Transparent, NoTransparentColor);
}

// A GIF whose first image is transparent checks the box by itself; a JPEG is never
// rewritten, whatever the box says.
TEST_F(PictureDialogTest, ATransparentGifChecksTheBoxAndAJpegIsLeftAlone) {
    const std::string plain = Gif("piana.gif");
    const std::string clear = (dir / "Immagini" / "chiara.gif").string();
    ASSERT_TRUE(MakeGifTransparent(plain, clear, {0xFF0000, true, 40, 30}));
    const std::string jpeg = (dir / "Immagini" / "foto.jpg").string();
    ASSERT_TRUE(SaveAsJpeg(ReadPictureFile(plain), jpeg, 80, 0));
    const std::string jpegBytes = FileBytes(jpeg);
    TImageRecord record;
    Tfcarica d;
    d.SetupImageDialog(immagine, -1, record);
    Show(d);
    ChooseFile(d, clear);
    EXPECT_TRUE(d.CBtrasp->isChecked());
    EXPECT_EQ(d.WorkImage.Transparent, GifTransparent);

    ASSERT_TRUE(ChooseComboEntry(d.FilterComboBox1, 1));
    ChooseFile(d, jpeg);
    EXPECT_FALSE(d.CBtrasp->isChecked());
    Press(d.CBtrasp);
    EXPECT_EQ(FileBytes(jpeg), jpegBytes);
    EXPECT_TRUE(Extracted().empty());
    Press(d.BCarica);
    EXPECT_NE(record.Status, 0) << "not a GIF";
    EXPECT_EQ(record.Path.str(), jpeg);
}

// A new picture opens the folder list on the work folder, marked and in sight, also where
// it lies inside a hidden folder as it does by default; a folder reached with the keys
// shows its files as one clicked does.
TEST_F(PictureDialogTest, TheFolderListShowsTheFolderInUseAndFollowsTheKeys) {
    const fs::path hidden = dir / ".local";
    fs::create_directories(hidden / "lavoro");
    fs::create_directories(hidden / "lavoro2");
    ProgramSettings.LavoroPath = (hidden / "lavoro").string() + "/";
    const std::string other = (hidden / "lavoro2" / "altra.gif").string();
    fs::copy_file(Gif("foto.gif"), other);
    TImageRecord record;
    Tfcarica d;
    d.SetupImageDialog(immagine, -1, record);
    Show(d);
    QTreeView* tree = d.DirectoryListBox1;
    auto* folders = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_TRUE(folders);
    // Indexes of the folder model are asked for afresh: its rows are sorted as they come in.
    const QString inUse = PathToQString((hidden / "lavoro").string());
    const auto inSight = [&] {
        const QModelIndex shown = folders->index(inUse);
        const QRect row = tree->visualRect(shown);
        return tree->currentIndex() == shown && row.isValid() &&
               tree->viewport()->rect().contains(row.center());
    };
    ASSERT_TRUE(QTest::qWaitFor(inSight, 3000))
        << "the folder in use is marked and in sight in the folder list";

    ClickItemAtItsPlace(tree, folders->index(inUse));
    ASSERT_EQ(d.Folder(), inUse);
    // The key once the folders beside it are listed, as the user sees them.
    const QString next = PathToQString((hidden / "lavoro2").string());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return folders->filePath(tree->indexBelow(tree->currentIndex())) == next; }, 3000));
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(d.Folder(), next);
    EXPECT_EQ(d.LabelDir->text(), next);
    auto* files = qobject_cast<QFileSystemModel*>(d.FileListBox1->model());
    ASSERT_TRUE(files);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return files->index(PathToQString(other)).isValid() &&
                   files->rowCount(d.FileListBox1->rootIndex()) == 1;
        },
        3000))
        << "the file list shows the folder reached with the keys";
    Press(d.BAnnulla);
}

// OK with no file does nothing; a file named as another picture's asks, and No keeps the
// dialog open as it was.
TEST_F(PictureDialogTest, OkNeedsAFileAndAsksWhenTheNameIsAnotherPictures) {
    const int32_t other = Picture("altra", Qt::green);
    fs::create_directories(dir / "vecchie");
    ObjectStore.Image(other).Path.assign((dir / "vecchie" / "FOTO.GIF").string());
    const std::string foto = Gif("foto.gif");
    // The first dialog of the run that finds no file opens on the work folder's clip art.
    fs::create_directories(dir / "lavoro" / "clipart");
    ClipArtPending = 1;
    TImageRecord record;
    Tfcarica d;
    d.SetupImageDialog(immagine, -1, record);
    Show(d);
    EXPECT_EQ(FromQString(d.Folder()), (dir / "lavoro" / "clipart").string());
    EXPECT_EQ(ClipArtPending, 0);
    Press(d.BCarica);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.BCarica->isEnabled());
    EXPECT_TRUE(boxes.shown.empty());

    ChooseFile(d, foto);
    boxes.answer(IDNO);
    Press(d.BCarica);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText(), BoxText(SamePictureNameQuestion));
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.isEnabled());
    EXPECT_TRUE(d.BCarica->isEnabled());
    EXPECT_EQ(record.Path.str(), DefaultPicturePath);

    boxes.answer(IDYES);
    Press(d.BCarica);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(record.Path.str(), foto);
}

// Zones drawn with the mouse, each given a page; moved while the picture is stretched they
// are stored in the picture's own pixels. A full map refuses a 31st zone until one goes.
TEST_F(PictureDialogTest, MapZonesAreDrawnGivenPagesAndStoredInPicturePixels) {
    TImageMapRecord& map = MapOnFivePages(Gif("mappa.gif", {200, 100}));
    Tfcarica d;
    d.SetupImageDialog(mappaClic, 0, map);
    Show(d);
    EXPECT_EQ(d.windowTitle(), "Caricamento immagini e definizione zone cliccabili");
    EXPECT_TRUE(d.PanMappa->isVisible());
    EXPECT_EQ(d.CBPage->count(), 5);

    Press(d.BInsZona);
    ASSERT_EQ(d.Zones.size(), 1u);
    DrawZone(d, *d.Zones[0], {20, 10}, {50, 40});
    ASSERT_TRUE(ChooseComboEntry(d.CBPage, 1));
    Press(d.BInsZona);
    ASSERT_EQ(d.Zones.size(), 2u);
    DrawZone(d, *d.Zones[1], {120, 50}, {60, 30});
    ASSERT_TRUE(ChooseComboEntry(d.CBPage, 3));
    const auto zone = [&](int slot) {
        const TMapZone& z = d.WorkImage.Zones[size_t(slot)];
        return std::vector<int>{z.TargetPage, z.Left, z.Top, z.Width, z.Height};
    };
    EXPECT_EQ(zone(0), (std::vector<int>{1, 20, 10, 50, 40}));
    EXPECT_EQ(zone(1), (std::vector<int>{3, 120, 50, 60, 30}));
    SaveScreenshot(d, "Tfcarica_map");

    // Stretched, the zones follow the picture; one moved there lands in picture pixels.
    Press(d.BStretch);
    const QSize box = d.PaintBox1->size();
    ASSERT_GT(box.width(), 200);
    EXPECT_NEAR(d.Zones[0]->x(), 20 * box.width() / 200, 1);
    EXPECT_NEAR(d.Zones[0]->y(), 10 * box.height() / 100, 1);
    SaveScreenshot(d, "Tfcarica_map_stretched");
    DragAt(d.PaintBox1, d.Zones[0]->geometry().center(), {box.width() / 10, 0});
    EXPECT_NEAR(d.WorkImage.Zones[0].Left, 40, 1);
    EXPECT_EQ(d.WorkImage.Zones[0].Top, 10);
    EXPECT_NEAR(d.WorkImage.Zones[0].Width, 50, 1);
    Press(d.BStretch);
    EXPECT_NEAR(d.Zones[0]->x(), 40, 1);

    // 30 zones at most.
    for (int n = 2; n < TImageMapRecord::ZoneCount; ++n) Press(d.BInsZona);
    EXPECT_TRUE(boxes.shown.empty());
    Press(d.BInsZona);
    EXPECT_EQ(boxes.lastText(), "Capacit\xE0 di mappa esaurite!\rCancellare zone o modificare.");
    EXPECT_EQ(d.Zones.size(), 30u);
    Press(d.Zones[0]);
    Press(d.BCancSel);
    EXPECT_EQ(d.Zones.size(), 29u);
    EXPECT_EQ(d.WorkImage.Zones[0].TargetPage, -1);
    Press(d.BInsZona);
    EXPECT_EQ(d.Zones.back()->ZoneSlot, 0) << "the freed slot is used again";
    Press(d.BCancTutto);
    EXPECT_TRUE(d.Zones.empty());
    for (const TMapZone& z : d.WorkImage.Zones) EXPECT_EQ(z.TargetPage, -1);
    Press(d.BAnnulla);
    EXPECT_EQ(map.Zones[0].TargetPage, -1) << "cancelled: the map keeps its zones";
}

// Zones are stored in the picture's own pixels also when the view is scrolled: a new zone
// stands at the view's corner, and a page chosen for a zone is shown again when it is
// pressed.
TEST_F(PictureDialogTest, ZonesOfAScrolledPictureAndThePageOfTheZonePressed) {
    TImageMapRecord& map = MapOnFivePages(Gif("grande.gif", {1200, 900}));
    Tfcarica d;
    d.SetupImageDialog(mappaClic, 0, map);
    Show(d);
    d.ScrollBox1->horizontalScrollBar()->setValue(300);
    d.ScrollBox1->verticalScrollBar()->setValue(200);
    Press(d.BInsZona);
    ASSERT_EQ(d.Zones.size(), 1u);
    EXPECT_EQ(d.WorkImage.Zones[0].Left, 300);
    EXPECT_EQ(d.WorkImage.Zones[0].Top, 200);
    EXPECT_EQ(d.WorkImage.Zones[0].Width, 30) << "the zone as it is shown, from the start";
    DragAt(d.PaintBox1, d.Zones[0]->geometry().center(), {10, 5});
    EXPECT_EQ(d.WorkImage.Zones[0].Left, 310);
    EXPECT_EQ(d.WorkImage.Zones[0].Top, 205);
    ASSERT_TRUE(ChooseComboEntry(d.CBPage, 2));
    Press(d.BInsZona);
    DragAt(d.PaintBox1, d.Zones[1]->geometry().center(), {100, 50});
    ASSERT_TRUE(ChooseComboEntry(d.CBPage, 4));
    Press(d.Zones[0]);
    EXPECT_EQ(d.CBPage->currentIndex(), 2);
    Press(d.Zones[1]);
    EXPECT_EQ(d.CBPage->currentIndex(), 4);
    PressToClose(d.BCarica);
    EXPECT_EQ(map.Zones[0].TargetPage, 2);
    EXPECT_EQ(map.Zones[1].TargetPage, 4);
    EXPECT_EQ(map.Zones[1].Left, 400);
}

// OK on a picture in the image cache drops its bitmap, so that the new file is read when
// the page is painted next; "Rete..." opens the fetch dialog and leaves the lists as they
// were.
TEST_F(PictureDialogTest, OkDropsTheCachedPictureAndTheFetchDialogLeavesTheLists) {
    const std::string rossa = Gif("rossa.gif");
    const std::string verde = (dir / "Immagini" / "verde.bmp").string();
    QImage green(20, 10, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(PathToQString(verde), "BMP"));
    const int32_t i = AllocObjectSlot(immagine);
    TImageRecord& r = ObjectStore.Image(i);
    r.SetSourcePath(rossa);
    LoadImageIntoCache(MakeObjectRef(immagine, uint32_t(i)), r, rossa, 0);
    ASSERT_TRUE(r.Picture);
    Tfcarica d;
    d.SetupImageDialog(immagine, i, r);
    Show(d);
    const QString folder = d.Folder();
    ModalDriver modal;
    modal.Then([](QWidget* w) {
        EXPECT_EQ(w->objectName(), "fPrendi");
        qobject_cast<QDialog*>(w)->reject();
    });
    Press(d.BRete);
    EXPECT_EQ(d.Folder(), folder);
    EXPECT_TRUE(d.isVisible());

    ASSERT_TRUE(ChooseComboEntry(d.FilterComboBox1, 2));
    ChooseFile(d, verde);
    PressToClose(d.BCarica);
    EXPECT_EQ(r.SourcePath(), verde);
    EXPECT_EQ(r.Width, 20);
    EXPECT_FALSE(r.Picture) << "read again from the new file when next painted";
    EXPECT_EQ(r.CacheState, -1);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();
}

} // namespace
} // namespace tavo::test
