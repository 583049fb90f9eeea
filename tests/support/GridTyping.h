// Typing into a cell of a grid as the user does: a click on the cell, the first key
// opens its editor, the rest is typed there and Return hands the text to the cell.
#pragma once

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace tavo::test {

inline void TypeIntoCell(QTableWidget* grid, int row, int column, const QString& text) {
    const QModelIndex cell = grid->model()->index(row, column);
    grid->scrollTo(cell);
    const QRect place = grid->visualRect(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, place.center());
    ASSERT_EQ(grid->currentIndex(), cell);
    QTest::keyClick(grid, text[0].toLatin1());
    // The editor open on this cell, not an earlier cell's still on its way out.
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible() && e->geometry().contains(place.center())) editor = e;
            return editor != nullptr;
        },
        2000))
        << "no editor for " << row << "," << column;
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // Return reaches the cell through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->model()->data(cell).toString() == text; }, 2000))
        << row << "," << column << ": " << grid->model()->data(cell).toString().toStdString();
}

} // namespace tavo::test
