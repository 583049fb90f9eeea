// Controls of the object dialogs.
#include "app/DialogControls.h"

#include "platform/Text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVariant>

#include <algorithm>

namespace tavo::form {

namespace {

// Refuses typing past a length while the text set by the program stands whole.
constexpr const char* StoredTextProperty = "StoredText";
// What the memo displayed for the stored text. MemoText compares against it to tell whether the
// user changed anything.
constexpr const char* ShownTextProperty = "ShownText";

// The typing limit of an edit, kept beside it: its maximum length never falls below
// the text it holds, so text put in by the program is never cut.
constexpr const char* TypingLimitProperty = "TypingLimit";

// With a limit of 10 and a text of 14 the maximum is 14. Cut down to 12 it becomes 12, and from 10
// downwards it stays 10. An edit without the property reads as limit 0 and is left alone.
void AllowLength(QLineEdit* edit, qsizetype length) {
    const int limit = edit->property(TypingLimitProperty).toInt();
    if (limit > 0) edit->setMaxLength(int(std::max<qsizetype>(limit, length)));
}

} // namespace

QToolButton* NewToolButton(QWidget* parent, const char* name, const char* text, QRect at) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(ToQString(text));
    button->setGeometry(at);
    return button;
}

QLineEdit* NewEdit(QWidget* parent, const char* name, const char* text, QRect at, int typingLimit) {
    auto* edit = new QLineEdit(ToQString(text), parent);
    edit->setObjectName(name);
    edit->setGeometry(at);
    // The text is already in the edit here, so LimitTyping counts it and an initial text longer
    // than the limit stays whole.
    if (typingLimit > 0) LimitTyping(edit, typingLimit);
    return edit;
}

QSpinBox* NewSpin(QWidget* parent, const char* name, int low, int high, int value, QRect at) {
    QSpinBox* box = NewSpinEdit(parent, name, low, high, at);
    // Unlike SetSpinValue, this does not widen the range: a value outside it is brought to the
    // nearest end.
    box->setValue(value);
    return box;
}

QPlainTextEdit* NewMemo(QWidget* parent, const char* name, const char* text, QRect at) {
    auto* memo = new QPlainTextEdit(ToQString(text), parent);
    memo->setObjectName(name);
    memo->setGeometry(at);
    return memo;
}

void LimitTyping(QLineEdit* edit, int limit) {
    // The property goes first, since AllowLength reads the limit from it. The handler below then
    // lowers the maximum again as a long text is shortened.
    edit->setProperty(TypingLimitProperty, limit);
    AllowLength(edit, edit->text().size());
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [edit](const QString& text) { AllowLength(edit, text.size()); });
}

void KeepFiltered(QLineEdit* edit, std::string (*filter)(std::string_view)) {
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, filter](const QString& typed) {
        const QString kept = ToQString(filter(FromQString(typed)));
        // Calling setText below raises textChanged again, and this test ends that second round.
        // The filter must therefore leave its own output unchanged, or the rounds would go on.
        if (kept == typed) return;
        // Taken before setText, which moves the caret to the end. If "12a3" has the caret at 3 and
        // the filter keeps "123", the caret goes to 3 - 1 = 2. The clamp covers a filter that
        // removes more than stood before the caret.
        const int caret = edit->cursorPosition() - int(typed.size() - kept.size());
        edit->setText(kept);
        edit->setCursorPosition(std::clamp(caret, 0, int(kept.size())));
    });
}

std::string EditText(const QLineEdit* edit) { return FromQString(edit->text()); }
void SetEditText(QLineEdit* edit, const std::string& text) {
    const QString shown = ToQString(text);
    // The maximum is raised before the text goes in, because setText cuts to the maximum and the
    // textChanged handler would come too late.
    AllowLength(edit, shown.size());
    edit->setText(shown);
    edit->setCursorPosition(0); // a long text shows its start
}

// Line ends are LF inside the memo and CR LF in the text the program keeps, as the
// system's multi-line edits gave them.
std::string MemoText(const QPlainTextEdit* memo) {
    // Text the program put in and the user left alone goes back byte for byte.
    const QVariant stored = memo->property(StoredTextProperty);
    const QString shown = memo->toPlainText();
    if (stored.isValid() && memo->property(ShownTextProperty).toString() == shown)
        return stored.toByteArray().toStdString();
    std::string text = FromQString(shown);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Once edited, the whole text gets CR LF at every line end, including lines that were
        // stored with a lone LF.
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}
void SetMemoText(QPlainTextEdit* memo, const std::string& text) {
    std::string in;
    in.reserve(text.size());
    // A CR is dropped only when an LF follows it, so "a\r\nb" becomes "a\nb". A CR standing alone
    // is passed on to the memo.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) in.push_back(text[i]);
    memo->setPlainText(ToQString(in));
    memo->setProperty(StoredTextProperty, QByteArray::fromStdString(text));
    // Read back from the memo rather than taken from the text passed in, since the memo may change
    // line ends or characters. It has to follow setPlainText.
    memo->setProperty(ShownTextProperty, memo->toPlainText());
}

int SelectedRow(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? list->currentRow() : -1;
}

void SetSpinValue(QSpinBox* box, int value) {
    // The range is widened before setValue, which would otherwise clamp: a box of 1 to 100 given
    // 250 becomes 1 to 250. It stays that wide afterwards.
    if (value < box->minimum()) box->setMinimum(value);
    if (value > box->maximum()) box->setMaximum(value);
    box->setValue(value);
}
void SetSpinValue(QSpinBox* box, const std::optional<int>& value) {
    if (value) SetSpinValue(box, *value);
    else box->clear();
}

std::optional<int> ReadSpin(const QSpinBox* box) {
    // The text is tested first because value() still returns the last valid number when the box
    // has been emptied.
    if (!box->hasAcceptableInput()) return std::nullopt;
    return box->value();
}

RadioGroup::RadioGroup(QWidget* parent, const char* name, const char* title,
                       const std::vector<const char*>& items, QRect at, int columns)
    : QFrame(parent), group_(new QButtonGroup(this)), box_(new QGroupBox(ToQString(title), this)) {
    setObjectName(name);
    setGeometry(at);
    box_->setGeometry(0, 0, at.width(), at.height());
    // Rounded up: 5 items in 2 columns make 3 rows. Items fill a column downwards first, so item 4
    // lands in column 1, row 1. Without items there are 0 rows, but then the loop that divides by
    // rows does not run. The number of columns must not be 0.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    const int cellWidth = (at.width() - 16) / columns;
    // Rows are 18 to 24 pixels high: a group 100 high with 3 rows has room for 25 each and gets
    // 24.
    const int rowHeight = std::min(24, std::max(18, (at.height() - 24) / std::max(rows, 1)));
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        auto* radio = new QRadioButton(ToQString(items[i]), box_);
        radio->setObjectName(QString::fromLatin1(name) + QString::number(i));
        // As wide as its text: a click beside the text does not choose it.
        radio->setGeometry(8 + (i / rows) * cellWidth, 20 + (i % rows) * rowHeight,
                           std::min(cellWidth, radio->sizeHint().width()), rowHeight);
        group_->addButton(radio, i);
    }
    // The signal idClicked comes from clicks, not from setChecked, so SetItemIndex does not raise
    // Clicked.
    connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::Clicked);
}

// Gives -1 while no button is checked.
int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
    if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for a moment. An index without a button, such as -1, clears the choice this way.
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

QAbstractButton* RadioGroup::Item(int index) const { return group_->button(index); }

TabbedNotebook::TabbedNotebook(QWidget* parent, const char* name,
                               const std::vector<const char*>& tabs, QRect at, int perRow)
    : QFrame(parent), pages_(new QStackedWidget(this)) {
    setObjectName(name);
    setGeometry(at);
    const int count = static_cast<int>(tabs.size());
    // Rounded up: 7 tabs at 3 to a row take 3 rows, which is 72 pixels above the pages. The value
    // of perRow must not be 0.
    const int rows = (count + perRow - 1) / perRow;
    const int tabHeight = 24;
    const int tabWidth = at.width() / perRow;
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < count; ++i) {
        auto* tab = new QToolButton(this);
        tab->setObjectName(QString::fromLatin1(name) + "Tab" + QString::number(i));
        tab->setText(ToQString(tabs[i]));
        tab->setCheckable(true);
        tab->setAutoRaise(false);
        // The row of the page on show stands next to the pages, as notebooks place it.
        tab->setGeometry((i % perRow) * tabWidth, (i / perRow) * tabHeight, tabWidth, tabHeight);
        // The same number serves as the button's id, the place in tabs_ and the page's place in
        // the stack, so a click can go straight to SetPageIndex. Tabs and pages must be added in
        // step.
        group->addButton(tab, i);
        tabs_.push_back(tab);
        auto* page = new QFrame;
        page->setObjectName(QString::fromLatin1(name) + "Page" + QString::number(i));
        pages_->addWidget(page);
    }
    pages_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pages_->setGeometry(0, rows * tabHeight, at.width(), at.height() - rows * tabHeight);
    connect(group, &QButtonGroup::idClicked, this, &TabbedNotebook::SetPageIndex);
    // The stack already shows its first page, so only the tab needs checking, and Changed is not
    // raised during construction.
    if (count) tabs_[0]->setChecked(true);
}

QWidget* TabbedNotebook::Page(int index) const { return pages_->widget(index); }
int TabbedNotebook::PageIndex() const { return pages_->currentIndex(); }

void TabbedNotebook::SetPageIndex(int index) {
    if (index < 0 || index >= Count()) return;
    tabs_[index]->setChecked(true);
    // The tab is checked before this return, so tab and page agree even when the page stays.
    // Changed is raised only when another page really comes up.
    if (pages_->currentIndex() == index) return;
    pages_->setCurrentIndex(index);
    emit Changed(index);
}

QAbstractButton* TabbedNotebook::Tab(int index) const {
    return index >= 0 && index < Count() ? tabs_[index] : nullptr;
}

} // namespace tavo::form
