// The keyword search from the reader's button, and the about box.
#include "AppFixture.h"
#include "MouseAtPlace.h"
#include "Screenshots.h"

#include "app/ProgramMode.h"
#include "app/TfAbout.h"
#include "app/TfTrova.h"
#include "document/KeywordSearch.h"
#include "platform/Text.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// Runs `action` on the modal dialog of type T once it is on show.
template <class T> void WhenShown(std::function<void(T&)> action, int tries = 200) {
    // Call this before opening the dialog: the opening call blocks, and the timer fires in the
    // dialog's own event loop. The action is copied because this function returns before the timer
    // fires. With 200 tries it looks 201 times, 10 ms apart, so for about two seconds.
    QTimer::singleShot(10, [=] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(top); d && d->isVisible()) return action(*d);
        if (tries > 0) WhenShown<T>(action, tries - 1);
    });
}

// The item is scrolled into view first, as its rectangle is in viewport coordinates and a row out
// of sight would be missed. The click goes to the viewport, which is the widget that gets a list's
// mouse events.
void ClickItem(QListWidget& list, int row) {
    QListWidgetItem* item = list.item(row);
    list.scrollToItem(item);
    const QPoint at = list.visualItemRect(item).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
}

class KeywordSearchAndAboutTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        help = (dir / "selfhelp.kvx").string();
        fs::copy_file(fs::path(TAVO_BINARY_DIR) / "selfhelp.kvx", help);
    }
    std::string help;
};

// The reader's search button: keywords by character code, the pages of the one
// clicked by title, a topic shown with a click.
TEST_F(KeywordSearchAndAboutTest, TheKeywordSearchShowsTheChosenTopic) {
    TfPrinc& w = Start("/usr/bin/tavord", {QString::fromStdString(help)});
    ASSERT_EQ(w.DocumentPath(), help);
    QStringList keywords, topics;
    int32_t chosenPage = -1;
    bool stayedOpen = false;
    WhenShown<TfTrova>([&](TfTrova& d) {
        for (int i = 0; i < d.LNomeKey->count(); ++i) keywords << d.LNomeKey->item(i)->text();
        const int tables = static_cast<int>(keywords.indexOf("tabelle"));
        // The dialog has to be closed even when the keyword is missing, or the click that opened
        // it would not return. The topics stay empty, and the size check below then fails.
        if (tables < 0) return d.reject();
        // Enter in the keyword list fills the topics and keeps the dialog open.
        d.LNomeKey->setFocus();
        d.LNomeKey->setCurrentRow(tables);
        QTest::keyClick(d.LNomeKey, Qt::Key_Return);
        // Noted at once, since Enter in a QDialog can also press its default button and close it.
        stayedOpen = d.isVisible();
        for (int i = 0; i < d.LNomeArg->count(); ++i) topics << d.LNomeArg->item(i)->text();
        EXPECT_TRUE(SaveScreenshot(d, "keyword_search"));
        // TopicPages runs parallel to the topic list, so entry 1 is the page of row 1. It is read
        // before the click, which may close the dialog.
        chosenPage = d.TopicPages[1];
        ClickItem(*d.LNomeArg, 1);
        if (d.isVisible()) d.reject();
    });
    EXPECT_EQ(ClickAtItsPlace(w.BCerca), w.BCerca);
    QStringList sorted = keywords;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return FromQString(a) < FromQString(b); });
    EXPECT_EQ(keywords, sorted);
    // removeDuplicates returns how many entries it took out. It changes the list, so it comes
    // after the comparison of the order.
    EXPECT_EQ(keywords.removeDuplicates(), 0) << "each keyword once";
    EXPECT_TRUE(stayedOpen);
    ASSERT_GE(topics.size(), 5);
    EXPECT_TRUE(topics.contains("Tabelle"));
    EXPECT_EQ(topics.removeDuplicates(), 0) << "each page once";
    EXPECT_EQ(CurrentPage, chosenPage) << "a click on a topic shows it";
}

TEST_F(KeywordSearchAndAboutTest, TheAboutPictureSlidesUpOnceAndAClickCloses) {
    TfPrinc& w = Start();
    QString caption;
    std::vector<int> tops;
    WhenShown<TfAbout>([&](TfAbout& d) {
        caption = d.windowTitle();
        EXPECT_TRUE(SaveScreenshot(d, "about_start"));
        EXPECT_TRUE(d.Timer1->isActive());
        EXPECT_EQ(d.Timer1->interval(), 100);
        tops.push_back(d.SpeedButton1->y());
        // The ticks are called by hand instead of waited for. From -5 in steps of 10, 19 ticks
        // reach -195; the last three must leave the picture there.
        for (int i = 0; i < 22; ++i) {
            d.Timer1Timer();
            tops.push_back(d.SpeedButton1->y());
        }
        EXPECT_FALSE(d.Timer1->isActive());
        EXPECT_TRUE(SaveScreenshot(d, "about_end"));
        // A click on the picture, under the panel that holds it, closes the box.
        ClickAtItsPlace(d.SpeedButton1);
        if (d.isVisible()) d.reject();
    });
    w.Informazioni2->trigger();
    EXPECT_EQ(caption, "TAVO 2.04 editor");
    std::vector<int> expected;
    // Gives 20 positions, -5 to -195; the padding below adds three more at -195 to match the 23
    // recorded.
    for (int top = -5; top >= -195; top -= 10) expected.push_back(top);
    while (expected.size() < tops.size()) expected.push_back(-195);
    EXPECT_EQ(tops, expected);
}

TEST_F(KeywordSearchAndAboutTest, TheReadersAboutBoxSaysReaderAndClosesOnItsText) {
    TfPrinc& w = Start("/usr/bin/tavord");
    QString caption;
    bool closed = false;
    WhenShown<TfAbout>([&](TfAbout& d) {
        caption = d.windowTitle();
        ClickAtItsPlace(d.Memo1);
        // Read before the fallback below, which would close the box itself and hide a click that
        // did nothing.
        closed = !d.isVisible();
        if (d.isVisible()) d.reject();
    });
    w.Informazioni2->trigger();
    EXPECT_EQ(caption, "TAVO 2.04 reader");
    EXPECT_TRUE(closed);
}

} // namespace
} // namespace tavo::test
