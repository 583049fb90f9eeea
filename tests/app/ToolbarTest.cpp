// The tool bar and the editor's pop-up menus through the program's own wiring: buttons
// pressed with the mouse at their place, the page clicked where its words are.
#include "ModalDriver.h"
#include "MouseAtPlace.h"
#include "PageFixture.h"
#include "Screenshots.h"

#include "app/ColourChoice.h"
#include "app/EditorPopups.h"
#include "app/ProgramMode.h"
#include "app/TfEditt.h"
#include "app/logic/AppMessages.h"
#include "document/EditorEngine.h"
#include "document/Layout.h"
#include "document/Messages.h"
#include "document/TextPositions.h"
#include "document/view/TKVEdit.h"
#include "platform/Text.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstring>

namespace tavo::test {
namespace {

class ToolbarTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        sample = CopySample();
    }
    TfPrinc& Open() { return OpenFocused(sample); }
    void Select(int from, int to) {
        QTest::mousePress(PaintBox(), Qt::LeftButton, {}, PointOf(from));
        QTest::mouseMove(PaintBox(), PointOf(to));
        QTest::mouseRelease(PaintBox(), Qt::LeftButton, {}, PointOf(to));
        ASSERT_TRUE(Engine().HasSelection);
    }
    void Press(QWidget* button) {
        ASSERT_TRUE(button);
        ASSERT_EQ(ClickAtItsPlace(button), button) << button->objectName().toStdString();
        QTest::qWait(20);
    }
    int PageHolding(const char* words) {
        for (int i = 0; i < ObjectStore.Count(testoHtml); ++i)
            if (std::strstr(ObjectStore.Page(i).Markup(), words)) return i;
        ADD_FAILURE() << words;
        return 0;
    }
    void ShowPageHolding(const char* words) {
        fPrinc->ShowPage(PageHolding(words), true, true, false);
        QTest::qWait(100);
    }
    // The main window with the tool bar beside it, as they stand on the screen.
    void ShootDesktop(const std::string& name, QWidget* popup = nullptr) {
        QRect all = fPrinc->frameGeometry().united(fEditt->frameGeometry());
        if (popup) all = all.united(popup->frameGeometry());
        QImage image(all.size(), QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QPainter p(&image);
        for (QWidget* w : {static_cast<QWidget*>(fPrinc), static_cast<QWidget*>(fEditt), popup})
            if (w) p.drawPixmap(w->geometry().topLeft() - all.topLeft(), w->grab());
        p.end();
        image.save(QString::fromStdString(ScreenshotPath(name).string()));
    }

    std::string sample;
};

// A word typed, selected, made bold and of size 5 with the tool bar's buttons, saved and
// opened again: the markup is stored; the buttons show the format at the caret.
TEST_F(ToolbarTest, AWordTypedSelectedMadeBoldAndLargerIsStored) {
    TfPrinc& w = Open();
    ASSERT_TRUE(fEditt->isVisible());
    const int q = IndexOf("Questo");
    ClickPage(PointOf(q));
    QTest::keyClicks(w.Edit1, "Zibibbo ");
    ASSERT_EQ(IndexOf("Zibibbo Questo"), q) << Text();
    Select(q, q + 7);
    Press(fEditt->BBold);
    EXPECT_NE(Text().find("<B>Zibibbo</B> Questo"), std::string::npos) << Text();
    ASSERT_TRUE(Engine().HasSelection) << "the selection is found again after the command";
    Press(fEditt->SizeButtons[1]);
    EXPECT_NE(Text().find("<B><FONT SIZE=5>Zibibbo</B><FONT SIZE=3> Questo"), std::string::npos)
        << Text();
    EXPECT_EQ(w.DocumentModified, 1);

    // The caret inside the word: bold and size 5 are shown.
    ClickPage(PointOf(IndexOf("Zibibbo") + 3));
    EXPECT_TRUE(fEditt->BBold->isChecked());
    EXPECT_TRUE(fEditt->SizeButtons[1]->isChecked());

    ASSERT_TRUE(w.Salva1Click());
    w.RunFileDialog = [this](const FileDialogRequest&) {
        return std::optional<std::string>(sample);
    };
    w.Carica1Click();
    QTest::qWait(350);
    EXPECT_NE(std::string(ObjectStore.Page(PageHolding("Benvenuti")).Markup())
                  .find("<FONT SIZE=5><B>Zibibbo</B><FONT SIZE=3> Questo"),
              std::string::npos)
        << "the page is read back in its tidy form: "
        << ObjectStore.Page(PageHolding("Benvenuti")).Markup();
}

// The buttons, the colour and the read-out follow the caret through the sample's cover.
TEST_F(ToolbarTest, TheToolbarShowsTheFormatAtTheCaret) {
    Open();
    ClickPage(PointOf(IndexOf("grassetto") + 3));
    EXPECT_TRUE(fEditt->BBold->isChecked());
    EXPECT_FALSE(fEditt->BItal->isChecked());
    EXPECT_TRUE(fEditt->SizeButtons[3]->isChecked()) << "size 3 is the default";
    const int caret = Engine().CaretState.CaretChar;
    const std::string readout =
        std::to_string(caret) + ":" + std::to_string(Engine().CaretState.CaretLine) + "(" +
        Text()[caret] + " " + std::to_string(static_cast<unsigned char>(Text()[caret])) + ")[" +
        std::to_string(TextLength(Engine())) + "]";
    EXPECT_EQ(FromQString(fEditt->EditCur->text()), readout);

    ClickPage(PointOf(IndexOf("Buona lettura") + 3));
    EXPECT_FALSE(fEditt->BBold->isChecked());
    EXPECT_EQ(ButtonColour(fEditt->BFOntCol), 0x000080u) << "#800000 as a Windows colour";

    ClickPage(PointOf(IndexOf("Benvenuti") + 3));
    EXPECT_TRUE(fEditt->BBold->isChecked());
    EXPECT_TRUE(fEditt->SizeButtons[0]->isChecked()) << "FONT SIZE=6 is Bsize1";
    EXPECT_TRUE(fEditt->Bcentro->isChecked());

    ClickPage(PointOf(IndexOf("Testo allineato") + 3));
    EXPECT_TRUE(fEditt->Bdx->isChecked());
    EXPECT_TRUE(fEditt->Etipo->toPlainText().startsWith("[Testo]\n"))
        << "a click describes the page";
    ShootDesktop("toolbar_beside_main_window");

    // A page with every style, size, list, rule and alignment, in editor mode.
    const int cover = PageHolding("Benvenuti");
    ObjectStore.Page(cover).SetStoredText(
        std::string("<CENTER><FONT SIZE=5>Centrato <B>grassetto</B> <I>corsivo</I> "
                    "<TT>fisso</TT><FONT SIZE=3><BR><DIV ALIGN=RIGHT >A destra<BR>"
                    "<DIV ALIGN=LEFT  ><FONT SIZE=1>uno <FONT SIZE=2>due <FONT SIZE=4>quattro "
                    "<FONT SIZE=6>sei<FONT SIZE=3><BR>"
                    "<UL><LI>prima voce<LI><FONT COLOR=#C00000>seconda, rossa"
                    "<FONT COLOR=#000000></UL>"
                    "<HR><PRE>  testo   preformattato</PRE>fine<BR>") +
        '\0');
    fPrinc->ShowPage(cover, true, false, false);
    QTest::qWait(150);
    ClickPage(PointOf(IndexOf("seconda") + 2));
    EXPECT_EQ(ButtonColour(fEditt->BFOntCol), 0x0000C0u);
    SaveScreenshot(*fPrinc, "page_with_every_format");
}

// Bsize folds the tool bar to its thin button and opens it again.
TEST_F(ToolbarTest, BsizeCollapsesAndRestoresTheToolbar) {
    Open();
    const int open = fEditt->height();
    Press(fEditt->Bsize);
    EXPECT_EQ(fEditt->height(), fEditt->Bsize->height());
    EXPECT_FALSE(fEditt->Panel3->isVisible());
    Press(fEditt->Bsize);
    EXPECT_EQ(fEditt->height(), open);
    EXPECT_TRUE(fEditt->BBold->isVisible());
}

// A name typed in the format list with bold and size 5 down defines a format and changes
// no text; chosen from the list over a selection, it formats it.
TEST_F(ToolbarTest, ANamedFormatIsDefinedInTheListAndApplied) {
    Open();
    ClickPage(PointOf(IndexOf("ipertesto") + 3));
    // Bold and size 5 pressed on the caret: each on its placeholder.
    Press(fEditt->BBold);
    Press(fEditt->SizeButtons[1]);
    ASSERT_TRUE(fEditt->BBold->isChecked());
    ASSERT_TRUE(fEditt->SizeButtons[1]->isChecked()) << Text();
    const std::string before = Text();
    const int formats = ObjectStore.Count(formato);

    QLineEdit* name = fEditt->CBFormato->lineEdit();
    name->selectAll();
    QTest::keyClicks(name, "Titolo<1>");
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_EQ(ObjectStore.Count(formato), formats + 1);
    const TTextFormatRecord& f = ObjectStore.TextFormat(formats);
    EXPECT_EQ(f.Name.str(), "Titolo-1-");
    EXPECT_EQ(f.Style, TTextFormatRecord::StyleBold);
    EXPECT_EQ(f.SizeIndex, 4);
    EXPECT_EQ(Text(), before) << "defining a format changes no text";
    EXPECT_EQ(fEditt->CBFormato->count(), formats + 1);

    // Bold and the size up again on plain text, then the format chosen over "entrambi".
    ClickPage(PointOf(IndexOf("Questo") + 2));
    const int e = IndexOf("e <TT>");
    Select(IndexOf("Questo"), IndexOf("Questo") + 6);
    fEditt->CBFormato->showPopup();
    QAbstractItemView* list = fEditt->CBFormato->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 1000));
    ClickItemAtItsPlace(list, list->model()->index(formats, 0));
    QTest::qWait(30);
    EXPECT_NE(Text().find("<B><FONT SIZE=5><FONT COLOR=#000000>Questo</B><FONT SIZE=3>"),
              std::string::npos)
        << Text();
    EXPECT_GT(e, 0);
}

// Without an active editor a format button only says so.
TEST_F(ToolbarTest, WithoutAnEditorTheButtonsSaySo) {
    Open();
    const std::string before = Text();
    ActiveEditor = nullptr;
    sink.shown.clear();
    Press(fEditt->BBold);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, NoEditableWindowMessage);
    EXPECT_EQ(Text(), before);
}

// A page colour chosen in its swatch goes into the page and marks the document changed.
TEST_F(ToolbarTest, APageColourIsStoredAndMarksTheDocumentModified) {
    TfPrinc& w = Open();
    w.DocumentModified = 0;
    ModalDriver driver;
    driver.Then([](QWidget* dialog) {
        auto* colours = qobject_cast<QColorDialog*>(dialog);
        ASSERT_TRUE(colours);
        colours->setCurrentColor(QColor(0x12, 0x34, 0x56));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(buttons);
        PressToClose(buttons->button(QDialogButtonBox::Ok));
    });
    QTest::mousePress(fEditt->BTextCol, Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_EQ(Engine().PageRecord->TextColor, 0x563412);
    EXPECT_EQ(ButtonColour(fEditt->BTextCol), 0x563412u);
    EXPECT_EQ(w.DocumentModified, 1) << "closing would otherwise lose the colour";
}

// Right clicks open the pop-up of what lies under them, with its items as they fit.
TEST_F(ToolbarTest, ARightClickOpensThePopupOfWhatWasClicked) {
    TfPrinc& w = Open();
    ASSERT_EQ(WritingMode, 1);

    ClickPage(PointOf(IndexOf("Questo") + 2), Qt::RightButton);
    QMenu* menu = OpenPopup();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), "PopBlocchi");
    EXPECT_TRUE(Item("Incolla1")->isVisible());
    EXPECT_TRUE(Item("Mostratoolbar1")->isVisible());
    EXPECT_TRUE(Item("Proprietaframe1")->isVisible());
    EXPECT_FALSE(Item("Copia1")->isVisible());
    EXPECT_FALSE(Item("Copiatesto2")->isVisible());
    EXPECT_FALSE(Item("Proprietfinestralibera1")->isVisible());
    Choose(menu, "Selezionatutto1");
    EXPECT_TRUE(Engine().HasSelection) << "Seleziona tutto";
    ClickPage(PointOf(IndexOf("Questo") + 2));

    ClickPage(PointOf(IndexOf("example.org") + 2), Qt::RightButton);
    menu = OpenPopup();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), "PopInternetLink");
    EXPECT_EQ(FromQString(Item("SostLink1")->text()), "Sostituisci URL: http://www.example.org/");
    EXPECT_TRUE(Item("CambiaLink1")->isVisible());
    EXPECT_EQ(FromQString(Item("Prendidallarete2")->text()), "Prendi dalla rete...");
    ShootDesktop("popup_on_a_link", menu);
    sink.shown.clear();
    Choose(menu, "Prendidallarete2");
    EXPECT_EQ(sink.shown.size(), 1u) << "fetching comes with the link commands";

    // A right click on a page link while writing jumps to the page.
    const int16_t cover = CurrentPage;
    ClickPage(PointOf(IndexOf("pagina con la tabella") + 2), Qt::RightButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return CurrentPage != cover; }, 2000));
    QTest::qWait(100);
    const int table = IndexOf("<$08");
    ClickPage(PointOf(table + 11 + 2), Qt::RightButton);
    menu = OpenPopup();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), "PopTabellaHtml");
    EXPECT_EQ(FromQString(Item("ProprietaTabella1")->text()),
              "Propriet\xE0 tabella: Tabella di prova");
    EXPECT_TRUE(Item("Righe1")->isVisible());
    ClosePopups();

    ShowPageHolding("Ecco la figura");
    const int picture = IndexOf("<$05");
    ClickPage(PointOf(picture) + QPoint(4, 0), Qt::RightButton);
    menu = OpenPopup();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), "PopImmagine");
    EXPECT_TRUE(Item("SettaProprieta1")->isVisible());
    EXPECT_FALSE(Item("SeguiLink1")->isVisible()) << "no link around the picture";
    ClosePopups();
    EXPECT_TRUE(w.isVisible());
}

} // namespace
} // namespace tavo::test
