// Controls of the application's dialogs.
#include "app/FormControls.h"

#include "platform/ListBoxWords.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace tavo {

// Builds the dialogs' controls with their geometry, and adds two helpers for searching and
// right-clicking lists. Each control is created with the given parent, so Qt deletes it together
// with that parent and callers need not.
QCheckBox* NewCheckBox(QWidget* parent, const char* name, const char* text, QPoint at) {
    auto* box = new QCheckBox(ToQString(text), parent);
    box->setObjectName(name);
    box->setGeometry(QRect(at, box->sizeHint()));
    return box;
}

QLineEdit* NewLineEdit(QWidget* parent, const char* name, int maxLength, QRect geometry) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->setGeometry(geometry);
    return edit;
}

QSpinBox* NewSpinEdit(QWidget* parent, const char* name, int min, int max, QRect geometry) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(min, max);
    spin->setGeometry(geometry);
    return spin;
}

QGroupBox* NewGroupBox(QWidget* parent, const char* text, QRect geometry) {
    auto* group = new QGroupBox(ToQString(text), parent);
    group->setGeometry(geometry);
    return group;
}

QRadioButton* NewRadio(QWidget* parent, const char* name, const char* text, QRect geometry) {
    auto* radio = new QRadioButton(ToQString(text), parent);
    radio->setObjectName(name);
    // The width is the smaller of the text's need and the given one: a hint of 90 in a width of
    // 200 gives 90, a hint of 250 gives 200.
    radio->setGeometry(geometry.left(), geometry.top(),
                       std::min(radio->sizeHint().width(), geometry.width()), geometry.height());
    return radio;
}

QListWidget* NewList(QWidget* parent, const char* name, QRect geometry) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setGeometry(geometry);
    return list;
}

void FindEditWordInList(QLineEdit* edit, QListWidget* list, int maxLength) {
    // Kept apart from the converted copy handed to the search, so that the edit gets back exactly
    // what was typed.
    const QString typed = edit->text();
    std::string word = FromQString(typed);
    ListBoxWords words(list);
    FindWordInList(word, static_cast<size_t>(maxLength), words);
    edit->setText(typed);
}

QListWidgetItem* RightPressedRow(QListWidget* list, QObject* watched, QEvent* event) {
    // The caller must have its event filter on the viewport, not on the list itself: the mouse
    // position is then already in the coordinates itemAt expects.
    if (watched != list->viewport() || event->type() != QEvent::MouseButtonPress) return nullptr;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton) return nullptr;
    QListWidgetItem* item = list->itemAt(mouse->position().toPoint());
    // A press beside the rows leaves the current row alone.
    if (item) list->setCurrentItem(item);
    return item;
}

} // namespace tavo
