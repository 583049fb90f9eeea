// Tests of the main window's page used with the mouse: characters found in the shown
// page's text, the page clicked where they stand, pop-up menus opened and chosen from.
#pragma once

#include "AppFixture.h"

#include "app/EditorPopups.h"
#include "document/EditorEngine.h"
#include "document/Layout.h"
#include "document/TextPositions.h"
#include "document/view/TKVEdit.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <cstring>
#include <string>

namespace tavo::test {

class PageTest : public AppTest {
protected:
    void TearDown() override {
        ClosePopups();
        AppTest::TearDown();
    }
    EditorEngine& Engine() { return fPrinc->PageView->Engine(); }
    QWidget* PaintBox() { return fPrinc->PageView->PaintBox(); }
    std::string Text() { return Engine().Text; }
    int IndexOf(const char* word, TKVEdit* editor = nullptr) {
        const char* text = (editor ? editor->Engine() : Engine()).Text;
        const char* at = text ? std::strstr(text, word) : nullptr;
        EXPECT_NE(at, nullptr) << word;
        return at ? static_cast<int>(at - text) : -1;
    }
    // The middle of character `ch` of `editor`'s page (the shown page's by default).
    QPoint PointOf(int ch, TKVEdit* editor = nullptr) {
        const EditorEngine& e = editor ? editor->Engine() : Engine();
        const TLineRecord& r = e.Lines->Lines[LineOfChar(e, ch)];
        return QPoint(e.XPos[ch], (r.Top + r.Bottom) / 2);
    }
    // A click on the page, on the widget found under the point.
    void ClickPage(QPoint p, Qt::MouseButton button = Qt::LeftButton, TKVEdit* editor = nullptr) {
        QWidget* box = editor ? editor->PaintBox() : PaintBox();
        QWidget* top = box->window();
        const QPoint at = box->mapTo(top, p);
        QWidget* under = top->childAt(at);
        ASSERT_EQ(under, box) << "the page is under the point";
        QTest::mouseClick(under, button, {}, under->mapFrom(top, at));
        QTest::qWait(20);
    }
    // The pop-up open now, waited for.
    QMenu* OpenPopup() {
        (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 1000);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    QAction* Item(const char* name) { return fPrinc->Popups().Item(name); }
    // An item of the open pop-up chosen with the mouse.
    void Choose(QMenu* menu, const char* name) {
        QAction* item = Item(name);
        ASSERT_TRUE(item && item->isVisible()) << name;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QTest::qWait(20);
    }
    void ClosePopups() {
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
};

} // namespace tavo::test
