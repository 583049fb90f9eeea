// Driving real modal windows in widget tests: each time a modal dialog or message box is
// shown, the next scripted step acts on it as a user would (typing, pressing its buttons
// with the mouse at their place); every window it met is written down with its text.
#pragma once

#include "platform/Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tavo::test {

// Presses `target` with the mouse at the middle of its place on screen. The click goes to
// the widget found under that point, so a button covered by another widget is not pressed.
inline void ClickAt(QWidget* target) {
    ASSERT_TRUE(target);
    ASSERT_TRUE(target->isVisible()) << target->objectName().toStdString();
    QWidget* window = target->window();
    const QPoint at = target->mapTo(window, target->rect().center());
    QWidget* hit = window->childAt(at);
    ASSERT_TRUE(hit && (hit == target || target->isAncestorOf(hit)))
        << target->objectName().toStdString() << " is covered by "
        << (hit ? hit->metaObject()->className() : "nothing");
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, at));
}

// A dialog's closing button (its OK) pressed at its place; the dialog must close, and is
// cancelled with a failure when it did not, so a dead or covered button cannot hang a test.
inline void PressToClose(QWidget* button) {
    ClickAt(button);
    auto* dialog = qobject_cast<QDialog*>(button->window());
    if (dialog && dialog->isVisible()) {
        ADD_FAILURE() << button->objectName().toStdString() << " left its dialog open";
        dialog->reject();
    }
}

// The button of a message box with the given text ("S\xEC", "No").
inline QAbstractButton* BoxButton(QWidget* box, std::string_view text) {
    auto* b = qobject_cast<QMessageBox*>(box);
    if (!b) return nullptr;
    for (QAbstractButton* button : b->buttons())
        if (button->text() == ToQString(text)) return button;
    return nullptr;
}

class ModalDriver : public QObject {
public:
    using Step = std::function<void(QWidget* modal)>;

    ModalDriver() { qApp->installEventFilter(this); }
    ~ModalDriver() override {
        qApp->removeEventFilter(this);
        EXPECT_TRUE(steps_.empty()) << steps_.size() << " scripted steps never ran";
    }

    // The next window shown is handed to `step`, once it is laid out.
    void Then(Step step) { steps_.push_back(std::move(step)); }
    // Every modal window met: "<object name>: <its text>".
    std::vector<std::string> seen;
    // Windows that are waits of their own, never steps (the server dialogue's).
    QStringList passedBy{"fStoDial"};

    // The text a modal window shows: a box's text, a form's first label.
    static std::string TextOf(QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) return FromQString(box->text());
        if (auto* label = w->findChild<QLabel*>("Label1")) return FromQString(label->text());
        return std::string();
    }

    // Acts on the window that is modal now (after a box over it closed, say).
    void ActOnCurrent(Step step) {
        QTimer::singleShot(30, this, [step = std::move(step)] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_TRUE(w) << "no modal window to act on";
            step(w);
        });
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* w = qobject_cast<QWidget*>(object);
        if (!w || !w->isWindow() || !(qobject_cast<QDialog*>(w) || w->isModal())) return false;
        if (passedBy.contains(w->objectName())) return false;
        Act(QPointer<QWidget>(w));
        return false;
    }

private:
    // Acts once the window is the one a user could act on: a modal window only once it
    // is the modal one, after what it does while being shown (the server dialogue's
    // wait for a dialog's first answer, say).
    void Act(QPointer<QWidget> shown) {
        QTimer::singleShot(30, this, [this, shown] {
            if (!shown || !shown->isVisible()) return;
            if (shown->isModal() && QApplication::activeModalWidget() != shown) return Act(shown);
            seen.push_back(shown->objectName().toStdString() + ": " + TextOf(shown));
            if (steps_.empty()) {
                ADD_FAILURE() << "an unexpected window: " << seen.back();
                if (auto* d = qobject_cast<QDialog*>(shown.data())) d->done(QDialog::Rejected);
                return;
            }
            Step step = std::move(steps_.front());
            steps_.pop_front();
            step(shown);
        });
    }

    std::deque<Step> steps_;
};

// A step for a dialog named `name`: its edit `edit` must show `text`, then its button
// `button` is pressed to close it.
inline ModalDriver::Step CheckEditThenPress(std::string name, std::string edit, std::string text,
                                            std::string button) {
    return [=](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName().toStdString(), name);
        auto* field = dialog->findChild<QLineEdit*>(QString::fromStdString(edit));
        ASSERT_NE(field, nullptr) << edit;
        EXPECT_EQ(FromQString(field->text()), text);
        PressToClose(dialog->findChild<QWidget*>(QString::fromStdString(button)));
    };
}

} // namespace tavo::test
