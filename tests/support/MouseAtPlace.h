// Presses a control with the mouse at its place on screen: the click goes to the
// widget found under the control's centre, so a covered control is never pressed.
#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QPoint>
#include <QTest>
#include <QWidget>

namespace tavo::test {

// The widget that received the click (the control itself unless something covers it).
inline QWidget* ClickAtItsPlace(QWidget* control, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* top = control->window();
    const QPoint at = control->mapTo(top, control->rect().center());
    QWidget* under = top->childAt(at);
    if (!under) under = top;
    QTest::mouseClick(under, button, {}, under->mapFrom(top, at));
    return under;
}

// An item of a list or table pressed at its place, the same way: the widget under the
// item's centre gets the click.
inline QWidget* ClickItemAtItsPlace(QAbstractItemView* view, const QModelIndex& item,
                                    Qt::MouseButton button = Qt::LeftButton) {
    view->scrollTo(item);
    QWidget* top = view->window();
    const QPoint at = view->viewport()->mapTo(top, view->visualRect(item).center());
    QWidget* under = top->childAt(at);
    if (!under) under = top;
    QTest::mouseClick(under, button, {}, under->mapFrom(top, at));
    return under;
}

// An entry of a drop-down list chosen as a user does: the box pressed at its place opens the
// list, and the entry is pressed there. False when the list did not open.
inline bool ChooseComboEntry(QComboBox* box, int index) {
    ClickAtItsPlace(box);
    QAbstractItemView* list = box->view();
    if (!QTest::qWaitFor([&] { return list->isVisible(); }, 2000)) return false;
    const QModelIndex item = box->model()->index(index, box->modelColumn(), box->rootModelIndex());
    list->scrollTo(item);
    // The pointer comes over the entry first: the list takes the entry under it as the one
    // a release chooses.
    const QPoint at = list->visualRect(item).center();
    QTest::mouseMove(list->viewport(), at);
    QTest::qWait(20);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    return QTest::qWaitFor([&] { return !list->isVisible(); }, 2000);
}

// A dialog's button pressed so; the dialog is cancelled all the same when the click
// left it open, so a covered button fails its test instead of hanging it.
inline QWidget* PressDialogButton(QWidget* button) {
    QWidget* reached = ClickAtItsPlace(button);
    if (auto* dialog = qobject_cast<QDialog*>(button->window()); dialog && dialog->isVisible())
        dialog->reject();
    return reached;
}

} // namespace tavo::test
