// Controls of the application's dialogs, placed where the forms place them and named after
// their components (labels and buttons come from the publishing dialogs' set).
#pragma once

#include "net/forms/UploadForms.h"

#include <QRect>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace tavo {

// A check box as wide as its text, so a click anywhere on it ticks it.
QCheckBox* NewCheckBox(QWidget* parent, const char* name, const char* text, QPoint at);
QLineEdit* NewLineEdit(QWidget* parent, const char* name, int maxLength, QRect geometry);
QSpinBox* NewSpinEdit(QWidget* parent, const char* name, int min, int max, QRect geometry);
QGroupBox* NewGroupBox(QWidget* parent, const char* text, QRect geometry);

} // namespace tavo
