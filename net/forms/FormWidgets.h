// The controls the publishing dialogs place, named after their components.
#pragma once

#include "net/CoursePublisher.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRect>

class QLabel;
class QPushButton;

namespace tavo {

QLabel* NewLabel(QWidget* parent, const char* text, QRect geometry, const char* name = nullptr);
QPushButton* NewButton(QWidget* parent, const char* name, const char* text, QRect geometry);
// The lists and memos the dialogs keep out of sight.
QComboBox* NewHiddenCombo(QWidget* parent, const char* name);
QPlainTextEdit* NewHiddenMemo(QWidget* parent, const char* name);

// A password edit that shows "#" for every character.
QLineEdit* NewPasswordEdit(QWidget* parent, const char* name);
// An edit that keeps its text in lower case (at most `maxLength` characters).
QLineEdit* NewLowerCaseEdit(QWidget* parent, const char* name, int maxLength);
QPlainTextEdit* NewMemo(QWidget* parent, const char* name);
void SetMemoLines(QPlainTextEdit* memo, const MemoLines& lines);

} // namespace tavo
