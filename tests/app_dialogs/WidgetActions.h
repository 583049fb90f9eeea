// What the dialog tests do to controls, as a user does it: buttons and list rows
// pressed with the mouse where they are, text typed over what a field holds.
#pragma once

#include "platform/Text.h"

#include "MouseAtPlace.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavo::test {

// Presses the control with the mouse where it is; fails when something covers it.
inline void Press(QWidget* control, Qt::MouseButton button = Qt::LeftButton) {
    ASSERT_TRUE(control->isVisible()) << FromQString(control->objectName());
    QWidget* reached = ClickAtItsPlace(control, button);
    EXPECT_TRUE(reached == control || control->isAncestorOf(reached))
        << FromQString(control->objectName()) << " is covered by "
        << reached->metaObject()->className();
}

// Clicks row `row` of a list with the mouse; `twice` as the window system sends a
// double click: a click, then the second press.
inline void ClickRow(QListWidget* list, int row, Qt::MouseButton button = Qt::LeftButton,
                     bool twice = false) {
    QListWidgetItem* item = list->item(row);
    ASSERT_TRUE(item);
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), button, {}, at);
    if (twice) QTest::mouseDClick(list->viewport(), button, {}, at);
}

// Replaces the text of an edit or spin box by typing it.
inline void Type(QWidget* field, const char* text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, ToQString(text));
}

inline std::vector<std::string> Items(const QListWidget* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(FromQString(list->item(i)->text()));
    return items;
}

} // namespace tavo::test
