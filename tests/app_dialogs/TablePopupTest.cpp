// Tables edited through the program's own wiring: a table made by the tool bar's button,
// its rows, columns and backgrounds changed from its pop-up with the mouse, and the page
// painting the backgrounds chosen.
#include "app/ProgramMode.h"
#include "app/TFsfondotab.h"
#include "app/TfEditt.h"
#include "app/TfPrinc.h"
#include "app/TfTabs.h"
#include "app/Tfcarica.h"
#include "document/EditorPopup.h"
#include "document/Messages.h"
#include "document/ObjectRef.h"
#include "document/ObjectStore.h"
#include "document/TableEditing.h"
#include "tests/app/PageFixture.h"

#include "ModalDriver.h"
#include "PictureDialogSteps.h"
#include "Screenshots.h"
#include "WidgetActions.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

namespace tavo::test {
namespace {

using Colours = std::vector<int32_t>;

class TablePopupTest : public PageTest {
protected:
    // The sample open in writing mode and a table of `rows` x `columns` made with the tool
    // bar's button before "Questo"; its record.
    TTableRecord& MakeTable(int rows, int columns) {
        TfPrinc& w = OpenFocused(CopySample());
        EXPECT_EQ(WritingMode, 1);
        const int caret = IndexOf("Questo");
        ClickPage(PointOf(caret));
        ModalDriver driver;
        driver.Then([rows, columns](QWidget* modal) {
            auto* d = qobject_cast<TfTabs*>(modal);
            ASSERT_TRUE(d);
            Type(d->Etitolo, "Orari");
            Type(d->SERighe, std::to_string(rows).c_str());
            Type(d->SEcolonne, std::to_string(columns).c_str());
            PressDialogButton(d->Bok);
        });
        table = ObjectStore.Count(tabellaHtml);
        Press(fEditt->Btable);
        EXPECT_EQ(ObjectStore.Count(tabellaHtml), table + 1);
        tag = caret;
        w.DocumentModified = 0;
        return ObjectStore.Table(table);
    }
    std::vector<int> Marks() { return TableCellMarks(Engine(), tag); }
    // The pop-up of a right click in cell `cell` (on the place of the mark that ends it).
    QMenu* RightClickCell(int cell) {
        ClickPage(PointOf(Marks()[static_cast<size_t>(cell)]), Qt::RightButton);
        QMenu* menu = OpenPopup();
        EXPECT_TRUE(menu && menu->objectName() == "PopTabellaHtml");
        EXPECT_EQ(CurrentCell, cell);
        return menu;
    }
    // An item of submenu `submenu` of the open pop-up chosen with the mouse.
    void ChooseIn(QMenu* menu, const char* submenu, const char* name) {
        QAction* opener = Item(submenu);
        ASSERT_TRUE(opener && opener->menu());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(opener).center());
        QMenu* sub = opener->menu();
        ASSERT_TRUE(QTest::qWaitFor([sub] { return sub->isVisible(); }, 1000)) << submenu;
        QAction* item = Item(name);
        ASSERT_TRUE(item);
        QSignalSpy chosen(item, &QAction::triggered);
        QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(item).center());
        EXPECT_TRUE(chosen.count() == 1 || chosen.wait(1000)) << name;
        QTest::qWait(20);
    }
    // The laid-out boxes of the cells with background `value`, in paint-box pixels.
    std::vector<QRect> BoxesWith(int32_t value) {
        const EditorEngine& e = Engine();
        std::vector<QRect> boxes;
        for (int i = 0; i < e.BoxCount; ++i) {
            const TCellBox& b = e.BoxList[i];
            if (b.Background == value)
                boxes.push_back(QRect(QPoint(b.Left, b.Top - e.ScrollPosition),
                                      QPoint(b.Right, b.Bottom - e.ScrollPosition)));
        }
        return boxes;
    }

    int32_t table = -1;
    int tag = -1;
};

TEST_F(TablePopupTest, RowsAndColumnsAreInsertedFromThePopupAtTheClickedCell) {
    TTableRecord& t = MakeTable(2, 3);
    // Backgrounds numbered by cell show where the new cells went.
    t.CellColors = Colours{1, 2, 3, 4, 5, 6};
    t.CellColorsSize = 24;

    ChooseIn(RightClickCell(4), "Righe1", "AggiungiRighe1");
    EXPECT_EQ(t.Rows, 3);
    EXPECT_EQ(Marks().size(), 9u);
    EXPECT_EQ(t.CellColors, (Colours{1, 2, 3, 4, 5, 6, -1, -1, -1})) << "a row after row 1";
    EXPECT_EQ(fPrinc->DocumentModified, 1);

    ChooseIn(RightClickCell(4), "Colonne1", "Inseriscicolonnaprima1");
    EXPECT_EQ(t.Columns, 4);
    EXPECT_EQ(Marks().size(), 12u);
    EXPECT_EQ(t.CellColors, (Colours{1, -1, 2, 3, 4, -1, 5, 6, -1, -1, -1, -1}))
        << "a column left of column 1";
    EXPECT_EQ(std::vector<int>(t.ColumnWidths.begin(), t.ColumnWidths.begin() + 4),
              (std::vector<int>{25, 25, 25, 25}));

    ChooseIn(RightClickCell(5), "Righe1", "Eliminarigacorrente1");
    EXPECT_EQ(t.Rows, 2);
    EXPECT_EQ(Marks().size(), 8u);
    EXPECT_EQ(t.CellColors, (Colours{1, -1, 2, 3, -1, -1, -1, -1}));
    SaveScreenshot(*fPrinc, "TableEditing_rows_and_columns");

    // The whole table selected, from its tag to just after its end.
    QMenu* menu = RightClickCell(0);
    Choose(menu, "Selezionatabella1");
    const TCaretRecord& c = Engine().CaretState;
    EXPECT_TRUE(Engine().HasSelection);
    EXPECT_EQ(std::min(c.CaretChar, c.AnchorChar), tag);
    const int end = Marks().back() + 4;
    const int selectionEnd = std::max(c.CaretChar, c.AnchorChar);
    EXPECT_GE(selectionEnd, end);
    EXPECT_EQ(Text().substr(end, selectionEnd - end).find_first_not_of('\n'), std::string::npos)
        << "the selection ends after the table's end, past the line's end";
}

// A table of one row goes whole with its row, after the deletion's own question; its
// record is freed.
TEST_F(TablePopupTest, DeletingTheOnlyRowDeletesTheTableAfterTheQuestion) {
    MakeTable(1, 3);
    const std::string tableTag = MakeObjectTag(MakeObjectRef(tabellaHtml, table));
    ASSERT_NE(Text().find(tableTag), std::string::npos);
    sink.answer(IDNO);
    ChooseIn(RightClickCell(1), "Righe1", "Eliminarigacorrente1");
    EXPECT_EQ(sink.lastText(), "Cancello la tabella?");
    EXPECT_NE(Text().find(tableTag), std::string::npos) << "No keeps it";
    sink.answer(IDYES);
    ChooseIn(RightClickCell(1), "Righe1", "Eliminarigacorrente1");
    EXPECT_EQ(Text().find(tableTag), std::string::npos);
    EXPECT_EQ(ObjectStore.Table(table).Status, 0) << "the record is free again";
    EXPECT_EQ(fPrinc->DocumentModified, 1);
}

// Exactly `colour` (0x00BBGGRR) at `p` of `image`.
bool Shows(const QImage& image, QPoint p, uint32_t colour) {
    const QColor c = image.pixelColor(p);
    return c == QColor(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF));
}

// A radio button of one of the form's groups pressed with the mouse.
void PressChoice(TFsfondotab* d, const char* name) {
    auto* b = d->findChild<QRadioButton*>(name);
    ASSERT_TRUE(b) << name;
    Press(b);
}

// The colour dialog that opens next set to `colour` and closed with OK.
void ChooseColour(ModalDriver& driver, QColor colour) {
    driver.Then([colour](QWidget* dialog) {
        auto* colours = qobject_cast<QColorDialog*>(dialog);
        ASSERT_TRUE(colours);
        colours->setCurrentColor(colour);
        PressToClose(colours->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    });
}

TEST_F(TablePopupTest, ARowAndACellBackgroundChosenInTheFormArePainted) {
    const TTableRecord& t = MakeTable(3, 2);
    constexpr int32_t Red = 0x000000FF;
    constexpr int32_t HatchedBlue = 0x01FF0000;
    constexpr int32_t FirstPicture = 0x03000000;
    constexpr int32_t Yellow = 0x0000FFFF;
    ModalDriver driver;
    auto form = [](QWidget* modal) {
        auto* d = qobject_cast<TFsfondotab*>(modal);
        EXPECT_TRUE(d);
        return d;
    };

    // Row 1 (cells 2 and 3) in red.
    driver.Then([&](QWidget* modal) {
        TFsfondotab* d = form(modal);
        ASSERT_TRUE(d);
        EXPECT_EQ(FromQString(d->windowTitle()), "Attributi estesi della tabella");
        PressChoice(d, "RGCosaModifico1"); // riga
        ChooseColour(driver, QColor(255, 0, 0));
        Press(d->BColoreSfondo);
        EXPECT_TRUE(d->findChild<QRadioButton*>("RSfondo1")->isChecked()) << "colore uniforme";
        EXPECT_EQ(d->Value(), Red);
        PressToClose(d->Bok);
    });
    Choose(RightClickCell(2), "SfondoTab3");
    EXPECT_EQ(t.CellColors, (Colours{-1, -1, Red, Red, -1, -1}));
    EXPECT_EQ(t.CellColorsSize, 24);

    // Cell 1 hatched blue, the colour chosen through the swatch.
    driver.Then([&](QWidget* modal) {
        TFsfondotab* d = form(modal);
        ASSERT_TRUE(d);
        PressChoice(d, "RSfondo2"); // colore semi trasparente
        ChooseColour(driver, QColor(0, 0, 255));
        Press(d->Panel2);
        EXPECT_EQ(d->Value(), HatchedBlue);
        SaveScreenshot(*d, "TableBackground_dialog_hatched");
        PressToClose(d->Bok);
    });
    Choose(RightClickCell(1), "SfondoTab3");

    // Cell 4 the sample's picture, by a right click in the list: stored at once, and the
    // form stays open until Annulla.
    driver.Then([&](QWidget* modal) {
        TFsfondotab* d = form(modal);
        ASSERT_TRUE(d);
        ClickRow(d->LImmSfondo, 0, Qt::RightButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(t.CellColors->at(4), FirstPicture);
        SaveScreenshot(*d, "TableBackground_dialog_picture");
        PressToClose(d->Button1);
    });
    Choose(RightClickCell(4), "SfondoTab3");
    EXPECT_EQ(t.CellColors, (Colours{-1, HatchedBlue, Red, Red, FirstPicture, -1}));
    EXPECT_EQ(fPrinc->DocumentModified, 1);

    // The hatched cell opens as it was stored.
    driver.Then([&](QWidget* modal) {
        TFsfondotab* d = form(modal);
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->findChild<QRadioButton*>("RSfondo2")->isChecked());
        EXPECT_EQ(d->Value(), HatchedBlue);
        PressToClose(d->Button1);
    });
    Choose(RightClickCell(1), "SfondoTab3");
    EXPECT_EQ(t.CellColors->at(1), HatchedBlue) << "Annulla stores nothing";

    // The whole table in yellow: its own background, shown where its cells have none.
    driver.Then([&](QWidget* modal) {
        TFsfondotab* d = form(modal);
        ASSERT_TRUE(d);
        PressChoice(d, "RGCosaModifico3"); // tabella
        EXPECT_TRUE(d->findChild<QRadioButton*>("RSfondo0")->isChecked()) << "none yet";
        ChooseColour(driver, QColor(255, 255, 0));
        Press(d->BColoreSfondo);
        PressToClose(d->Bok);
    });
    Choose(RightClickCell(0), "SfondoTab3");
    EXPECT_EQ(t.TableBackground, Yellow);
    EXPECT_EQ(t.CellColors, (Colours{-1, HatchedBlue, Red, Red, FirstPicture, -1}));

    // The caret out of the table, so that it marks none of the cells looked at.
    ClickPage(PointOf(IndexOf("Questo")));
    QTest::qWait(50);
    const QImage page = PaintBox()->grab().toImage();
    SaveScreenshot(*fPrinc, "TableEditing_backgrounds");
    const std::vector<QRect> red = BoxesWith(Red);
    ASSERT_EQ(red.size(), 2u);
    for (const QRect& box : red) {
        const QPoint inside = box.center() + QPoint(box.width() / 4, 0);
        EXPECT_TRUE(Shows(page, inside, Red)) << page.pixelColor(inside).name().toStdString();
    }
    const std::vector<QRect> plain = BoxesWith(-1);
    ASSERT_EQ(plain.size(), 2u) << "cells 0 and 5";
    for (const QRect& box : plain) {
        const QPoint inside = box.center() + QPoint(box.width() / 4, 0);
        EXPECT_TRUE(Shows(page, inside, Yellow)) << page.pixelColor(inside).name().toStdString();
    }
    // The hatched cell: blue lines on every even x, the table's yellow between them.
    const std::vector<QRect> hatched = BoxesWith(HatchedBlue);
    ASSERT_EQ(hatched.size(), 1u);
    const QRect h = hatched.front();
    int blueEven = 0, blueOdd = 0, even = 0;
    for (int x = h.left() + 4; x < h.right() - 4; ++x) {
        const QPoint at(x, h.center().y());
        const bool blue = Shows(page, at, 0x00FF0000);
        if (x % 2 == 0) {
            ++even;
            blueEven += blue;
        } else {
            blueOdd += blue;
            EXPECT_TRUE(Shows(page, at, Yellow)) << x;
        }
    }
    EXPECT_GT(even, 10);
    EXPECT_EQ(blueEven, even);
    EXPECT_EQ(blueOdd, 0);
}

// "Nuova immagine..." of the form makes a picture through the picture dialog; the form
// takes it at once, and the cell is painted with it.
TEST_F(TablePopupTest, ANewPictureMadeFromTheFormBecomesTheCellsBackground) {
    const TTableRecord& t = MakeTable(2, 2);
    const std::string green = (dir / "verde.bmp").string();
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(0, 160, 0));
    ASSERT_TRUE(image.save(PathToQString(green), "BMP"));
    const int32_t made = ObjectStore.Count(immagine);
    const int32_t NewPicture = 0x03000000 + made;
    ModalDriver driver;
    driver.Then([&](QWidget* modal) {
        auto* d = qobject_cast<TFsfondotab*>(modal);
        ASSERT_TRUE(d);
        driver.Then([&](QWidget* dialog) {
            auto* picture = qobject_cast<Tfcarica*>(dialog);
            ASSERT_TRUE(picture);
            ASSERT_TRUE(ChooseComboEntry(picture->FilterComboBox1, 2)); // every file
            ChooseFile(*picture, green);
            PressToClose(picture->BCarica);
        });
        Press(d->BImportImmagine);
        EXPECT_EQ(d->LImmSfondo->count(), made + 1);
        EXPECT_EQ(d->LImmSfondo->currentRow(), made) << "the new picture is chosen";
        EXPECT_TRUE(d->findChild<QRadioButton*>("RSfondo3")->isChecked()) << "immagine";
        EXPECT_EQ(d->Value(), NewPicture);
        PressToClose(d->Bok);
    });
    Choose(RightClickCell(1), "SfondoTab3");
    ASSERT_EQ(ObjectStore.Count(immagine), made + 1);
    EXPECT_EQ(ObjectStore.Image(made).SourcePath(), green);
    ASSERT_TRUE(t.CellColors);
    EXPECT_EQ(t.CellColors, (Colours{-1, NewPicture, -1, -1}));

    ClickPage(PointOf(IndexOf("Questo")));
    QTest::qWait(50);
    const QImage page = PaintBox()->grab().toImage();
    const std::vector<QRect> boxes = BoxesWith(NewPicture);
    ASSERT_EQ(boxes.size(), 1u);
    const QPoint inside = boxes.front().center() + QPoint(boxes.front().width() / 4, 0);
    EXPECT_TRUE(Shows(page, inside, 0x0000A000)) << page.pixelColor(inside).name().toStdString();
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

} // namespace
} // namespace tavo::test
