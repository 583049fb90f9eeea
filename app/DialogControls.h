// Controls of the object dialogs beside the application's shared ones (FormControls):
// edits whose typing limit never cuts text the dialog puts in them, spin boxes that hold
// any stored value, memos that give back untouched text as it was, radio groups read by
// index, and the notebook of pages with tabs in rows.
#pragma once

#include "app/FormControls.h"

#include <QFrame>
#include <QRect>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace tavo::form {

QToolButton* NewToolButton(QWidget* parent, const char* name, const char* text, QRect at);
// An edit that takes at most `typingLimit` typed characters (0: no limit).
QLineEdit* NewEdit(QWidget* parent, const char* name, const char* text, QRect at,
                   int typingLimit = 0);
QSpinBox* NewSpin(QWidget* parent, const char* name, int low, int high, int value, QRect at);
QPlainTextEdit* NewMemo(QWidget* parent, const char* name, const char* text, QRect at);

// Typing may not make the text longer than `limit` characters; text the program puts
// in through SetEditText is never cut, and a longer one can still be shortened.
void LimitTyping(QLineEdit* edit, int limit);

// Every change of the edit's text, typed or set, goes through `filter`; the caret
// stays where it was in what remains.
void KeepFiltered(QLineEdit* edit, std::string (*filter)(std::string_view));

// The edit's text as the program holds it (Windows-1252), and back (shown from its start).
std::string EditText(const QLineEdit* edit);
void SetEditText(QLineEdit* edit, const std::string& text);
// A memo's lines end with CR LF in the program's text; text set by the program and
// not edited since comes back exactly as it was set.
std::string MemoText(const QPlainTextEdit* memo);
void SetMemoText(QPlainTextEdit* memo, const std::string& text);

// The row the user chose in a list: the current one when it is selected; -1 none. (A
// list given the keys marks its first row current without choosing it.)
int SelectedRow(const QListWidget* list);

// A stored value outside the box's range widens the range, so the value survives.
void SetSpinValue(QSpinBox* box, int value);
void SetSpinValue(QSpinBox* box, const std::optional<int>& value);
// The value, or nothing when the text typed in the box cannot be read.
std::optional<int> ReadSpin(const QSpinBox* box);

// A titled group of radio buttons, read and set by the index of the checked one.
class RadioGroup : public QFrame {
    Q_OBJECT
public:
    RadioGroup(QWidget* parent, const char* name, const char* title,
               const std::vector<const char*>& items, QRect at, int columns = 1);
    int ItemIndex() const;
    void SetItemIndex(int index);
    QAbstractButton* Item(int index) const;

signals:
    // A button was clicked (by the user).
    void Clicked(int index);

private:
    QButtonGroup* group_;
    QGroupBox* box_;
};

// Pages with tabs that wrap into rows, `perRow` to a row, above the pages.
class TabbedNotebook : public QFrame {
    Q_OBJECT
public:
    TabbedNotebook(QWidget* parent, const char* name, const std::vector<const char*>& tabs,
                   QRect at, int perRow);
    QWidget* Page(int index) const;
    int PageIndex() const;
    void SetPageIndex(int index);
    QAbstractButton* Tab(int index) const;
    int Count() const { return static_cast<int>(tabs_.size()); }

signals:
    // The page changed, by its tab or by the program.
    void Changed(int index);

private:
    std::vector<QAbstractButton*> tabs_;
    QStackedWidget* pages_;
};

} // namespace tavo::form
