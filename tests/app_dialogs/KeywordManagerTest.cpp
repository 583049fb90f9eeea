// The keyword manager opened from the main window's button and used with the mouse:
// keywords made, given to pages, renamed, taken away, pages chosen, the form collapsed.
#include "app/TfKeyy.h"

#include "app/TFNewLink.h"
#include "app/TfPrinc.h"
#include "document/view/TKVEdit.h"
#include "document/view/TKVPreview.h"
#include "platform/Text.h"
#include "tests/app/AppFixture.h"

#include "MouseAtPlace.h"
#include "Screenshots.h"
#include "WidgetActions.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace tavo::test {
namespace {

class KeywordManagerTest : public AppTest {
protected:
    // The program started on a hypertext of three pages, page 1 on show.
    TfPrinc& Open() {
        TfPrinc& w = Start();
        QTest::qWait(300);
        ObjectStore.Page(0).Title.assign("Copertina");
        for (const char* title : {"Storia", "Arte"}) {
            const int32_t p = AllocObjectSlot(testoHtml);
            ObjectStore.Page(p).Status = 0;
            ObjectStore.Page(p).Title.assign(title);
            ObjectStore.Page(p).SetStoredText(std::string("La pagina ") + title + ".<BR>" + '\0');
        }
        w.ShowPage(1, true, true, true);
        return w;
    }
    // Types a keyword and adds it to the hypertext, then to the page on show.
    void AddKeyword(const char* word) {
        Type(fKeyy->Etitolo, word);
        Press(fKeyy->BCreaNuova);
        Press(fKeyy->BInsPageKey);
    }
    std::vector<int32_t> Slots(int32_t page) const {
        const auto& s = ObjectStore.Page(page).Keywords;
        std::vector<int32_t> used;
        for (int32_t k : s)
            if (k >= 0) used.push_back(k);
        return used;
    }
};

TEST_F(KeywordManagerTest, KeywordsAreMadeGivenToThePageRenamedAndTakenAway) {
    TfPrinc& w = Open();
    Press(w.BGestKey);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fKeyy));
    EXPECT_FALSE(fKeyy->isModal());
    EXPECT_EQ(Items(fKeyy->CBPage), (std::vector<std::string>{"Copertina", "Storia", "Arte"}));
    EXPECT_EQ(fKeyy->CBPage->currentRow(), 1) << "the page on show";
    EXPECT_EQ(FromQString(fKeyy->Edit1->text()), "Storia");
    EXPECT_FALSE(fKeyy->BInsPageKey->isEnabled());

    AddKeyword("mare");
    AddKeyword("monti");
    EXPECT_EQ(Items(fKeyy->LGlobKey), (std::vector<std::string>{"mare", "monti"}));
    EXPECT_EQ(Items(fKeyy->LPageKey), (std::vector<std::string>{"mare", "monti"}));
    EXPECT_EQ(fKeyy->LPageKey->currentRow(), 1);
    EXPECT_EQ(Slots(1), (std::vector<int32_t>{0, 1}));

    // The same keyword again only selects it.
    Type(fKeyy->Etitolo, "mare");
    Press(fKeyy->BCreaNuova);
    EXPECT_EQ(sink.lastText(), "Gi\xE0 presente!");
    EXPECT_EQ(fKeyy->LGlobKey->currentRow(), 0);
    EXPECT_EQ(fKeyy->LGlobKey->count(), 2);

    // Renamed: the page shows the new text; "!" gives the old one back to the edit.
    ClickRow(fKeyy->LGlobKey, 1);
    EXPECT_EQ(FromQString(fKeyy->Etitolo->text()), "monti");
    Type(fKeyy->Etitolo, "montagna");
    Press(fKeyy->BReplGlobKey);
    EXPECT_EQ(Items(fKeyy->LPageKey), (std::vector<std::string>{"mare", "montagna"}));
    Press(fKeyy->SpeedButton1);
    EXPECT_EQ(FromQString(fKeyy->Etitolo->text()), "monti");
    EXPECT_EQ(ObjectStore.Keyword(1).Keyword.str(), "montagna");

    // A double click on a page keyword finds it among the hypertext's.
    ClickRow(fKeyy->LGlobKey, 0);
    ClickRow(fKeyy->LPageKey, 1, Qt::LeftButton, true);
    EXPECT_EQ(fKeyy->LGlobKey->currentRow(), 1);

    // Taken away from the page: the later slot moves up.
    ClickRow(fKeyy->LPageKey, 0);
    Press(fKeyy->BCancLocKey);
    EXPECT_EQ(Slots(1), (std::vector<int32_t>{1}));
    EXPECT_EQ(Items(fKeyy->LPageKey), (std::vector<std::string>{"montagna"}));
    EXPECT_FALSE(fKeyy->BCancLocKey->isEnabled());
    SaveScreenshot(*fKeyy, "TfKeyy_page_keywords");

    // Another page chosen in the list: its own keywords, in the preview too.
    ClickRow(fKeyy->CBPage, 2);
    EXPECT_EQ(FromQString(fKeyy->Edit1->text()), "Arte");
    EXPECT_TRUE(Items(fKeyy->LPageKey).empty());
    ASSERT_TRUE(fKeyy->KVPreview1->Editor());
    EXPECT_EQ(fKeyy->KVPreview1->Editor()->Engine().Spec.Page, 2);
    Press(fKeyy->BPrecedente);
    EXPECT_EQ(fKeyy->CBPage->currentRow(), 1);
    EXPECT_EQ(Items(fKeyy->LPageKey), (std::vector<std::string>{"montagna"}));
}

TEST_F(KeywordManagerTest, APageTakesTwentyKeywords) {
    TfPrinc& w = Open();
    for (int i = 0; i < 20; ++i) {
        const int32_t k = AllocObjectSlot(keyword);
        ObjectStore.Keyword(k).Keyword.assign("k" + std::to_string(i));
        ObjectStore.Page(1).Keywords[i] = k;
    }
    Press(w.BGestKey);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fKeyy));
    EXPECT_EQ(fKeyy->LPageKey->count(), 20);
    Press(fKeyy->BInsPageKey);
    EXPECT_EQ(sink.lastText(), "E' consentito un massimo di 20 keywords.");
    EXPECT_EQ(fKeyy->LPageKey->count(), 20);
    // The last one taken away leaves 19, the last slot empty.
    ClickRow(fKeyy->LPageKey, 19);
    Press(fKeyy->BCancLocKey);
    EXPECT_EQ(ObjectStore.Page(1).Keywords[19], -1);
    EXPECT_EQ(fKeyy->LPageKey->currentRow(), 18);
}

TEST_F(KeywordManagerTest, CollapsesToItsBarAndClosesWhenEditorModeEnds) {
    TfPrinc& w = Open();
    Press(w.BGestKey);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fKeyy));
    const int expanded = fKeyy->height();
    Press(fKeyy->Bsize);
    EXPECT_TRUE(fKeyy->Collapsed);
    EXPECT_FALSE(fKeyy->PanelFree->isVisible());
    EXPECT_EQ(fKeyy->height(), fKeyy->Bsize->height());
    Press(fKeyy->Bsize);
    EXPECT_TRUE(fKeyy->PanelFree->isVisible());
    EXPECT_EQ(fKeyy->height(), expanded);
    // Without the preview the lists reach down to the buttons.
    Press(fKeyy->CBAnteprima);
    EXPECT_FALSE(fKeyy->KVPreview1->isVisible());
    EXPECT_EQ(fKeyy->CBPage->geometry().bottom(), fKeyy->PanelBTN->geometry().bottom());
    Press(fKeyy->CBAnteprima);
    EXPECT_TRUE(fKeyy->KVPreview1->isVisible());
    w.Modolettore1Click();
    EXPECT_FALSE(fKeyy->isVisible());
}

// A page renamed in the object manager is listed under its new title at once.
TEST_F(KeywordManagerTest, FollowsAPageRenamedInTheObjectManager) {
    TfPrinc& w = Open();
    Press(w.BGestKey);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fKeyy));
    Press(w.BGestOgg);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FNewLink));
    ClickRow(FNewLink->LNomeOgg, 2);
    Type(FNewLink->Etitolo, "Arte moderna");
    Press(FNewLink->BReplace);
    ASSERT_EQ(ObjectStore.Page(2).Title.str(), "Arte moderna");
    EXPECT_EQ(Items(fKeyy->CBPage),
              (std::vector<std::string>{"Copertina", "Storia", "Arte moderna"}));
}

} // namespace
} // namespace tavo::test
