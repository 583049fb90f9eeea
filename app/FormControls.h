// Controls of the application's dialogs, placed where the forms place them and named after
// their components (labels and buttons come from the publishing dialogs' set).
#pragma once

#include "net/forms/UploadForms.h"

#include <QRect>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QEvent;
class QListWidget;
class QListWidgetItem;
class QObject;
class QRadioButton;
class QSpinBox;

namespace tavo {

// A check box as wide as its text, so a click anywhere on it ticks it.
QCheckBox* NewCheckBox(QWidget* parent, const char* name, const char* text, QPoint at);
QLineEdit* NewLineEdit(QWidget* parent, const char* name, int maxLength, QRect geometry);
QSpinBox* NewSpinEdit(QWidget* parent, const char* name, int min, int max, QRect geometry);
QGroupBox* NewGroupBox(QWidget* parent, const char* text, QRect geometry);
// A radio button as wide as its text at most, so a click beside the text is no click on it.
QRadioButton* NewRadio(QWidget* parent, const char* name, const char* text, QRect geometry);
QListWidget* NewList(QWidget* parent, const char* name, QRect geometry);

// The search button beside an object list: the next item holding the edit's word is
// selected (FindWordInList), and the edit keeps the word as typed.
void FindEditWordInList(QLineEdit* edit, QListWidget* list, int maxLength);

// The row of `list` that a right press in its viewport lands on, made the current row
// (the lists whose right click means OK watch their viewport for it); nullptr for any
// other event and beside the rows.
QListWidgetItem* RightPressedRow(QListWidget* list, QObject* watched, QEvent* event);

} // namespace tavo
