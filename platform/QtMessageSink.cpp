// Message boxes over QMessageBox.
#include "platform/QtMessageSink.h"

#include "platform/Text.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace tavo {

QtMessageSink::QtMessageSink() { previous_ = SetMessageSink(this); }
QtMessageSink::~QtMessageSink() { SetMessageSink(previous_); }

int QtMessageSink::Show(MessageKind kind, const std::string& title, const std::string& text,
                        bool taskModal) {
    // CR LF and a lone CR both break lines in the system's texts.
    QString body = ToQString(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QChar('\r'), QChar('\n'));

    QMessageBox box;
    box.setWindowTitle(ToQString(title));
    box.setText(body);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(taskModal ? Qt::ApplicationModal : Qt::WindowModal);

    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (kind) {
    case MessageKind::Info: break;
    case MessageKind::Warning: icon = QMessageBox::Warning; break;
    case MessageKind::Error: icon = QMessageBox::Critical; break;
    case MessageKind::YesNo:
        icon = QMessageBox::Question;
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    case MessageKind::YesNoCancel:
        icon = QMessageBox::Question;
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    box.setIcon(icon);
    box.setStandardButtons(buttons);
    // The interface is Italian whatever the desktop's language.
    if (auto* b = box.button(QMessageBox::Yes)) b->setText(ToQString("S\xEC"));
    if (auto* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("No"));
    if (auto* b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("Annulla"));
    if (auto* b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("OK"));
    if (kind == MessageKind::YesNoCancel) box.setEscapeButton(QMessageBox::Cancel);
    if (kind == MessageKind::YesNo) box.setEscapeButton(QMessageBox::No);

    switch (box.exec()) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: break;
    }
    if (kind == MessageKind::YesNo) return IDNO;
    if (kind == MessageKind::YesNoCancel) return IDCANCEL;
    return IDOK;
}

} // namespace tavo
