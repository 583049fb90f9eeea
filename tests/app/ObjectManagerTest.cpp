// The object manager in the program: opened from the main window, its kinds and lists with
// the preview, objects made, renamed and deleted, and the choice of an object for a link,
// all pressed with the mouse and typed as a user does.
#include "AppFixture.h"
#include "ModalDriver.h"
#include "Screenshots.h"

#include "app/EditorCommands.h"
#include "app/ObjectCreation.h"
#include "app/ProgramMode.h"
#include "app/TFNewLink.h"
#include "document/EditorEngine.h"
#include "document/Records.h"
#include "document/view/TKVPreview.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstring>

namespace tavo::test {
namespace {

class ObjectManagerTest : public AppTest {
protected:
    TFNewLink& OpenManager() {
        TfPrinc& w = OpenFocused(CopySample());
        ClickAt(w.BGestOgg);
        QTest::qWait(50);
        EXPECT_TRUE(FNewLink->isVisible());
        return *FNewLink;
    }
    // The kind chosen in the combo with the keys, as the user goes down its items.
    void ChooseKind(int kind) {
        TFNewLink& m = *FNewLink;
        m.LTipoOgg->setFocus();
        while (m.LTipoOgg->currentIndex() < kind) QTest::keyClick(m.LTipoOgg, Qt::Key_Down);
        while (m.LTipoOgg->currentIndex() > kind) QTest::keyClick(m.LTipoOgg, Qt::Key_Up);
        ASSERT_EQ(m.CurrentKind, kind);
    }
    // Item `row` of the object list clicked at its place.
    void ClickItem(int row) {
        QListWidget* list = FNewLink->LNomeOgg;
        ASSERT_LT(row, list->count());
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(list->currentRow(), row);
    }
    void TypeName(const char* name) {
        QLineEdit* edit = FNewLink->Etitolo;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, ToQString(name));
    }
    int ShownPage() const {
        TKVEdit* e = FNewLink->KVPreview1->Editor();
        return e ? e->Engine().Spec.Page : -1;
    }
};

// The sample's pages, link, keywords and picture, each kind in its list, with the page and
// the picture previewed.
TEST_F(ObjectManagerTest, ListsEveryKindOfTheSampleAndPreviewsPagesAndPictures) {
    TFNewLink& m = OpenManager();
    EXPECT_EQ(m.windowTitle(), "Gestione oggetti");
    EXPECT_EQ(m.LNomeOgg->count(), 4);
    EXPECT_EQ(m.LNomeOgg->item(0)->text(), "Copertina");
    EXPECT_EQ(ShownPage(), CurrentPage);
    ASSERT_TRUE(m.KVPreview1->Editor());
    EXPECT_NE(std::strstr(m.KVPreview1->Editor()->Engine().Text, "Benvenuti"), nullptr);
    EXPECT_TRUE(SaveScreenshot(m, "TFNewLink_page_preview"));

    struct Case {
        int kind;
        int count;
        const char* first;
    } cases[] = {{1, 1, "http://www.example.org/"},
                 {2, 0, nullptr},
                 {3, 0, nullptr},
                 {4, 3, "esempio"},
                 {5, 1, "Sfumatura"},
                 {6, 0, nullptr},
                 {7, 0, nullptr},
                 {0, 4, "Copertina"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ChooseKind(c.kind);
        EXPECT_EQ(m.LNomeOgg->count(), c.count);
        EXPECT_EQ(m.LabelNumOgg->text(), QString::number(c.count));
        if (c.first) {
            EXPECT_EQ(FromQString(m.LNomeOgg->item(0)->text()), c.first);
        }
        if (c.kind == immagine) {
            ASSERT_NE(m.KVPreview1->ShownPicture(), nullptr);
            EXPECT_EQ(m.KVPreview1->Editor(), nullptr);
            EXPECT_TRUE(m.KVPreview1->isVisible());
            EXPECT_TRUE(SaveScreenshot(m, "TFNewLink_picture_preview"));
        }
        // Only pages, pictures and maps are previewed: the form keeps to its list otherwise.
        const bool previewed = c.kind == 0 || c.kind == 5 || c.kind == 6;
        EXPECT_EQ(m.width() > m.LNomeOgg->geometry().right() + 20, previewed);
    }
}

TEST_F(ObjectManagerTest, ClickedPagesArePreviewedAndTheBackButtonReturns) {
    TFNewLink& m = OpenManager();
    ClickItem(1);
    EXPECT_EQ(ShownPage(), 1);
    EXPECT_EQ(m.LabelNum->text(), "1");
    EXPECT_EQ(m.Etitolo->text(), ToQString("Un'immagine"));
    ClickItem(2);
    EXPECT_EQ(ShownPage(), 2);
    ClickAt(m.BPrecedente);
    EXPECT_EQ(ShownPage(), 1);
    EXPECT_EQ(m.LNomeOgg->currentRow(), 1);
    ClickAt(m.Beditor);
    QTest::qWait(20);
    EXPECT_EQ(CurrentPage, 1) << "the page goes to the main window";
}

// A URL keeps its '&' and its '<': they belong to the address; other names lose them.
TEST_F(ObjectManagerTest, AUrlObjectIsMadeWithItsAddressWhole) {
    TFNewLink& m = OpenManager();
    ChooseKind(internetLink);
    EXPECT_EQ(m.BCreaNuovo->text(), "Nuovo link");
    TypeName("http://www.example.org/cerca?a=1&b=2");
    EXPECT_EQ(m.Etitolo->text(), "http://www.example.org/cerca?a=1&b=2");
    ClickAt(m.BCreaNuovo);
    ASSERT_EQ(ObjectStore.Count(internetLink), 2);
    EXPECT_EQ(ObjectStore.Url(1).Url.str(), "http://www.example.org/cerca?a=1&b=2");
    EXPECT_NE(ObjectStore.Url(1).Status, FreeMarkOfKind(internetLink));
    EXPECT_EQ(m.LNomeOgg->currentRow(), 1);

    ChooseKind(testoHtml);
    TypeName("a&b<c>");
    EXPECT_EQ(m.Etitolo->text(), "abc") << "the name filter of other kinds";
}

TEST_F(ObjectManagerTest, AnObjectIsRenamedAndDeletedInPlace) {
    TFNewLink& m = OpenManager();
    ClickItem(2);
    TypeName("Tabella nuova");
    ClickAt(m.BReplace);
    EXPECT_EQ(ObjectStore.Page(2).Title.str(), "Tabella nuova");
    EXPECT_EQ(m.LNomeOgg->item(2)->text(), "Tabella nuova");

    sink.answer(IDYES);
    ClickAt(m.BCancella);
    EXPECT_EQ(sink.lastText(), "Con questo pulsante cancelli l'oggetto\rselezionato. Sei sicuro?");
    EXPECT_EQ(ObjectStore.Page(2).Status, FreeMarkOfKind(testoHtml));
    EXPECT_EQ(ObjectStore.Count(testoHtml), 4) << "the other objects keep their places";
    EXPECT_EQ(FromQString(m.LNomeOgg->item(2)->text()), DefaultObjectTitle);
    EXPECT_EQ(m.LNomeOgg->currentRow(), 2);

    ChooseKind(internetLink);
    ClickItem(0);
    sink.shown.clear();
    ClickAt(m.BProprieta);
    EXPECT_EQ(sink.lastText(), "Usa rinomina!");
}

// What was typed into the page on show is stored before a page goes, not lost with the
// re-showing.
TEST_F(ObjectManagerTest, DeletingAPageKeepsWhatWasTypedIntoTheShownOne) {
    TfPrinc& w = OpenFocused(CopySample());
    ASSERT_EQ(CurrentPage, 0);
    QTest::keyClicks(w.Edit1, "Nuovo");
    ASSERT_NE(std::strstr(w.PageView->Engine().Text, "Nuovo"), nullptr);
    ClickAt(w.BGestOgg);
    QTest::qWait(20);
    ClickItem(2);
    sink.answer(IDYES);
    ClickAt(FNewLink->BCancella);
    EXPECT_NE(std::strstr(ObjectStore.Page(0).Markup(), "Nuovo"), nullptr);
    ASSERT_NE(w.PageView, nullptr);
    EXPECT_NE(std::strstr(w.PageView->Engine().Text, "Nuovo"), nullptr);
}

// The choice an editor or a hot spot asks of the application: the manager opens modally on
// the preselected object, and the object chosen comes back.
TEST_F(ObjectManagerTest, ChoiceModeReturnsTheChosenReference) {
    TfPrinc& w = OpenFocused(CopySample());
    ModalDriver driver;
    std::string caption;
    driver.Then([&](QWidget*) {
        caption = FromQString(FNewLink->windowTitle());
        EXPECT_TRUE(FNewLink->BInserisci->isVisible());
        EXPECT_FALSE(FNewLink->Bsize->isVisible());
        EXPECT_EQ(FNewLink->LNomeOgg->currentRow(), 1) << "preselected";
        ClickItem(2);
        PressToClose(FNewLink->BInserisci);
    });
    ObjectRef chosen = 0;
    EXPECT_TRUE(w.EditorServices().objects.ChooseObject(testoHtml, 1, chosen));
    EXPECT_EQ(chosen, MakeObjectRef(testoHtml, 2));
    EXPECT_EQ(caption, "Scegli la pagina a cui vuoi che il link punti");
    EXPECT_FALSE(FNewLink->ChoiceMode);
    EXPECT_FALSE(FNewLink->BInserisci->isVisible());

    driver.Then([&](QWidget*) { PressToClose(FNewLink->BChiudi); });
    chosen = 0;
    EXPECT_FALSE(w.EditorServices().objects.ChooseObject(immagine, 0, chosen));
    EXPECT_EQ(chosen, 0u);
}

// A dialog that says yes, and files chosen as the import dialog would give them.
class AcceptingDialogs : public ObjectDialogs {
public:
    bool EditPageProperties(TPageRecord& page, int32_t) override {
        page.Status = 0;
        return true;
    }
    bool EditPicture(uint8_t, int32_t, TImageRecord&) override { return false; }
    bool EditProgramLink(TProgramRecord&, int32_t) override { return false; }
    void ShowKeywordManager() override {}
    void RefreshKeywordManager() override { ++refreshed; }
    int refreshed = 0;
};

TEST_F(ObjectManagerTest, NewObjectsGoThroughTheDialogOfTheirKind) {
    TFNewLink& m = OpenManager();
    // The page properties form cancelled: nothing is made.
    {
        ModalDriver driver;
        driver.Then([](QWidget* form) {
            EXPECT_EQ(form->objectName(), "FParsNewText");
            PressToClose(form->findChild<QWidget*>("Button1"));
        });
        TypeName("Altra");
        ClickAt(m.BCreaNuovo);
    }
    EXPECT_EQ(ObjectStore.Count(testoHtml), 4);
    EXPECT_EQ(m.LNomeOgg->currentRow(), 0);

    AcceptingDialogs dialogs;
    ObjectDialogs* previous = SetObjectForms(&dialogs);
    TypeName("Copertina");
    ClickAt(m.BCreaNuovo);
    ASSERT_EQ(ObjectStore.Count(testoHtml), 5);
    EXPECT_EQ(ObjectStore.Page(4).Title.str(), "Oggetto 0:4") << "a name taken gives the default";
    EXPECT_EQ(dialogs.refreshed, 1);
    EXPECT_EQ(m.LNomeOgg->currentRow(), 4);
    SetObjectForms(previous);

    // An embedded file takes the file chosen, its type from the extension.
    std::vector<std::string> titles;
    std::optional<std::string> file = std::string("/media/suoni/campana.WAV");
    fPrinc->RunFileDialog = [&](const FileDialogRequest& r) {
        titles.push_back(r.title + " " + r.filter.substr(0, 9));
        return file;
    };
    ChooseKind(genLink);
    ClickAt(m.BCreaNuovo);
    ASSERT_EQ(ObjectStore.Count(genLink), 1);
    EXPECT_EQ(ObjectStore.GenLink(0).FileName.str(), "/media/suoni/campana.WAV");
    EXPECT_EQ(ObjectStore.GenLink(0).Status, 0);
    file.reset();
    ClickAt(m.BCreaNuovo);
    EXPECT_EQ(ObjectStore.Count(genLink), 1) << "a cancelled file makes nothing";
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Importa file Suono WAV", "Importa file Suono WAV"}));
}

TEST_F(ObjectManagerTest, TheSizeBarCollapsesTheFormAndGivesItsHeightBack) {
    TFNewLink& m = OpenManager();
    const int height = m.height();
    ClickAt(m.Bsize);
    EXPECT_TRUE(m.Collapsed);
    EXPECT_EQ(m.height(), m.Bsize->height());
    ClickAt(m.Bsize);
    EXPECT_FALSE(m.Collapsed);
    EXPECT_EQ(m.height(), height);
}

} // namespace
} // namespace tavo::test
