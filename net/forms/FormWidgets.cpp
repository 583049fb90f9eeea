// The publishing dialogs' controls.
#include "net/forms/FormWidgets.h"

#include "platform/Text.h"

#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>

namespace tavo {

namespace {

class HashPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '#';
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

QLineEdit* NewPasswordEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    auto* style = new HashPasswordStyle;
    style->setParent(edit);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(40);
    return edit;
}

QLineEdit* NewLowerCaseEdit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        QString lower = text.toLower();
        if (lower == text) return;
        int cursor = edit->cursorPosition();
        edit->setText(lower);
        edit->setCursorPosition(cursor);
    });
    return edit;
}

QLabel* NewLabel(QWidget* parent, const char* text, QRect geometry, const char* name) {
    auto* label = new QLabel(ToQString(text), parent);
    if (name) label->setObjectName(name);
    label->setGeometry(geometry);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* NewButton(QWidget* parent, const char* name, const char* text, QRect geometry) {
    auto* button = new QPushButton(ToQString(text), parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

QComboBox* NewHiddenCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->hide();
    return combo;
}

QPlainTextEdit* NewHiddenMemo(QWidget* parent, const char* name) {
    QPlainTextEdit* memo = NewMemo(parent, name);
    memo->hide();
    return memo;
}

QPlainTextEdit* NewMemo(QWidget* parent, const char* name) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

void SetMemoLines(QPlainTextEdit* memo, const MemoLines& lines) {
    QStringList text;
    for (const std::string& line : lines) text << ToQString(line);
    memo->setPlainText(text.join('\n'));
}

} // namespace tavo
