// The tool bar and the editor's pop-up menus through the program's own wiring: buttons
// pressed with the mouse at their place, the page clicked where its words are.
#include "ModalDriver.h"
#include "MouseAtPlace.h"
#include "PageFixture.h"
#include "Screenshots.h"

#include "app/ColourChoice.h"
#include "app/EditorPopups.h"
#include "app/ProgramMode.h"
#include "app/TFNewLink.h"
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
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <fstream>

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
    // A right click at `p` of the page; the pop-up it opened, which must be `popup`.
    QMenu* RightClickOpens(QPoint p, const char* popup) {
        ClickPage(p, Qt::RightButton);
        QMenu* menu = OpenPopup();
        EXPECT_TRUE(menu && menu->objectName() == popup)
            << (menu ? menu->objectName().toStdString() : "no pop-up") << " for " << popup;
        return menu && menu->objectName() == popup ? menu : nullptr;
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

    QMenu* menu = RightClickOpens(PointOf(IndexOf("Questo") + 2), "PopBlocchi");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(Item("Incolla1")->isVisible());
    EXPECT_TRUE(Item("Mostratoolbar1")->isVisible());
    EXPECT_TRUE(Item("Proprietaframe1")->isVisible());
    EXPECT_FALSE(Item("Copia1")->isVisible());
    EXPECT_FALSE(Item("Copiatesto2")->isVisible());
    EXPECT_FALSE(Item("Proprietfinestralibera1")->isVisible());
    Choose(menu, "Selezionatutto1");
    EXPECT_TRUE(Engine().HasSelection) << "Seleziona tutto";
    ClickPage(PointOf(IndexOf("Questo") + 2));

    menu = RightClickOpens(PointOf(IndexOf("example.org") + 2), "PopInternetLink");
    ASSERT_TRUE(menu);
    EXPECT_EQ(FromQString(Item("SostLink1")->text()), "Sostituisci URL: http://www.example.org/");
    EXPECT_TRUE(Item("CambiaLink1")->isVisible());
    EXPECT_EQ(FromQString(Item("Prendidallarete2")->text()), "Prendi dalla rete...");
    ShootDesktop("popup_on_a_link", menu);
    sink.shown.clear();
    {
        // Web browsing is off: the address is offered for fetching.
        ModalDriver driver;
        driver.Then(CheckEditThenPress("fPrendi", "Efile", "http://www.example.org/", "Button1"));
        Choose(menu, "Prendidallarete2");
    }
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();

    // A right click on a page link while writing jumps to the page.
    const int16_t cover = CurrentPage;
    ClickPage(PointOf(IndexOf("pagina con la tabella") + 2), Qt::RightButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return CurrentPage != cover; }, 2000));
    QTest::qWait(100);
    const int table = IndexOf("<$08");
    menu = RightClickOpens(PointOf(table + 11 + 2), "PopTabellaHtml");
    ASSERT_TRUE(menu);
    EXPECT_EQ(FromQString(Item("ProprietaTabella1")->text()),
              "Propriet\xE0 tabella: Tabella di prova");
    EXPECT_TRUE(Item("Righe1")->isVisible());
    ClosePopups();

    ShowPageHolding("Ecco la figura");
    const int picture = IndexOf("<$05");
    menu = RightClickOpens(PointOf(picture) + QPoint(4, 0), "PopImmagine");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(Item("SettaProprieta1")->isVisible());
    EXPECT_FALSE(Item("SeguiLink1")->isVisible()) << "no link around the picture";
    ClosePopups();
    EXPECT_TRUE(w.isVisible());
}

// A link button over a selection makes a link with no target and asks for the target at
// once (the options' default); pressed again over it, it takes the link away.
TEST_F(ToolbarTest, ALinkIsMadeOverTheSelectionAndRemovedAgain) {
    Open();
    const std::string before = Text();
    const int q = IndexOf("Questo");
    Select(q, q + 6);
    sink.shown.clear();
    {
        // The target is asked for in the object manager, among the addresses.
        ModalDriver driver;
        driver.Then([&](QWidget*) {
            EXPECT_NE(Text().find("<$01FFFFFF>Questo<%>"), std::string::npos) << Text();
            EXPECT_EQ(FNewLink->CurrentKind, internetLink);
            QListWidget* list = FNewLink->LNomeOgg;
            ASSERT_GE(list->count(), 1);
            ClickItemAtItsPlace(list, list->model()->index(0, 0));
            PressToClose(FNewLink->BInserisci);
        });
        Press(fEditt->BInternet);
    }
    EXPECT_NE(Text().find("<$01000000>Questo<%>"), std::string::npos) << Text();
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();

    Select(IndexOf("Questo") + 1, IndexOf("Questo") + 4);
    Press(fEditt->BInternet);
    EXPECT_EQ(Text(), before) << "a selection inside a link removes it";

    sink.shown.clear();
    ClickPage(PointOf(IndexOf("Questo") + 2));
    Press(fEditt->BLink);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "Occorre prima selezionare un'area di testo\rin modo Scrittura.");
}

// A plain-text file imported at the caret becomes one preformatted block: TABs as blanks,
// CR dropped, markup characters escaped.
TEST_F(ToolbarTest, APlainTextFileIsImportedAtTheCaret) {
    TfPrinc& w = Open();
    const std::string file = (dir / "nota.txt").string();
    std::ofstream(file, std::ios::binary) << "a\tb<c\r\nd";
    std::vector<FileDialogRequest> asked;
    w.RunFileDialog = [&](const FileDialogRequest& request) {
        asked.push_back(request);
        return std::optional<std::string>(file);
    };
    ClickPage(PointOf(IndexOf("Questo")));
    Press(fEditt->BImportText);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Importa testo ASCII o RTF");
    EXPECT_NE(Text().find("<PRE>\na        b&lt;c<BR>\nd</PRE>\nQuesto"), std::string::npos)
        << Text();
}

// A main window whose left part the tool bar would cover moves beside it and keeps the
// rest of the screen's width.
TEST_F(ToolbarTest, TheToolbarStandsBesideTheMainWindow) {
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    WriteIni("[Opzioni]\r\nLavoroPath=" + work +
             "\r\n[EditPos]\r\nTop=10\r\nLeft=30\r\nHeight=480\r\nWidth=" +
             std::to_string(screen - 100) + "\r\n");
    TfPrinc& w = Start();
    QTest::qWait(50);
    ASSERT_TRUE(fEditt->isVisible());
    const int bar = fEditt->frameGeometry().width();
    EXPECT_EQ(fEditt->frameGeometry().left(), 0);
    EXPECT_EQ(w.frameGeometry().left(), bar);
    EXPECT_EQ(w.frameGeometry().width(), screen - bar);
}

// A page holding a picture inside a page link, a file link and a program link: a right
// click while writing opens each one's pop-up, and a left click while navigating on the
// picture follows the page link around it.
TEST_F(ToolbarTest, ThePopupsOfPicturesInLinksFilesAndPrograms) {
    TfPrinc& w = Open();
    const int pictures = PageHolding("Ecco la figura");
    const std::string pictureTag = [&] {
        const std::string text = ObjectStore.Page(pictures).Markup();
        return text.substr(text.find("<$05"), 11);
    }();
    const int32_t file = AllocObjectSlot(genLink);
    ObjectStore.GenLink(file).Status = 0;
    ObjectStore.GenLink(file).FileName.assign("relazione.doc");
    const int32_t program = AllocObjectSlot(programma);
    ObjectStore.Program(program).Status = 2;
    ObjectStore.Program(program).Description.assign("Calcolatrice");
    const int page = PageHolding("Benvenuti");
    ObjectStore.Page(page).SetStoredText(
        "Figura: " + MakeObjectTag(MakeObjectRef(testoHtml, pictures)) + "vedi " + pictureTag +
        " qui<%>, file " + MakeObjectTag(MakeObjectRef(genLink, file)) + "relazione<%>, " +
        "programma " + MakeObjectTag(MakeObjectRef(programma, program)) + "calcola<%>.<BR>" + '\0');
    w.ShowPage(page, true, false, false);
    QTest::qWait(150);
    ASSERT_EQ(WritingMode, 1);

    QMenu* menu = RightClickOpens(PointOf(IndexOf("<$05")) + QPoint(4, 0), "PopImmagine");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(Item("SeguiLink1")->isVisible());
    EXPECT_EQ(FromQString(Item("SeguiLink1")->text()), "Segui link");
    EXPECT_TRUE(Item("Taglia3")->isVisible());
    ClosePopups();

    menu = RightClickOpens(PointOf(IndexOf("relazione<") + 2), "PopGenLink");
    ASSERT_TRUE(menu);
    EXPECT_EQ(FromQString(Item("SostLink2")->text()), "Sostituisci link a file: relazione.doc");
    ClosePopups();

    menu = RightClickOpens(PointOf(IndexOf("calcola") + 2), "PopProgramma");
    ASSERT_TRUE(menu);
    EXPECT_EQ(FromQString(Item("Test1")->text()), "Esegui: Calcolatrice");
    EXPECT_TRUE(Item("SostProgramma1")->isVisible());
    ClosePopups();

    // Following links: the picture's page link jumps.
    ASSERT_TRUE(w.EnterNavigationMode());
    QTest::qWait(30);
    ClickPage(PointOf(IndexOf("<$05")) + QPoint(4, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return CurrentPage == pictures; }, 2000));
}

// A key typed while the tool bar has the keyboard is typed into the page at the caret.
TEST_F(ToolbarTest, KeysTypedOnTheToolbarGoToThePage) {
    Open();
    const int q = IndexOf("Questo");
    ClickPage(PointOf(q));
    QTest::keyClick(fEditt, Qt::Key_Z, Qt::NoModifier);
    QTest::qWait(20);
    EXPECT_EQ(IndexOf("zQuesto"), q);
}

} // namespace
} // namespace tavo::test
