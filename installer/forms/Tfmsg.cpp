// The installer's information box.
#include "installer/forms/Tfmsg.h"

#include "platform/Text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavo {

Tfmsg* fmsg = nullptr;

Tfmsg::Tfmsg(QWidget* parent) : QDialog(parent) {
    setObjectName("fmsg");
    setWindowTitle(ToQString("Informazione"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setModal(true);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    Button1 = new QPushButton(ToQString("&Ok"), this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(14);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (!fmsg) fmsg = this;
}

Tfmsg::~Tfmsg() {
    if (fmsg == this) fmsg = nullptr;
}

void Tfmsg::ShowText(std::string_view text) {
    // CR LF and a lone CR both break lines in the system's texts.
    QString body = ToQString(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QChar('\r'), QChar('\n'));
    Label1->setText(body);
    // As wide as the longest line, within reason: the text's own line breaks stand.
    int widest = 0;
    for (const QString& line : body.split('\n'))
        widest = std::max(widest, Label1->fontMetrics().horizontalAdvance(line));
    Label1->setFixedWidth(std::clamp(widest + 4, 240, 520));
    adjustSize();
    exec();
}

} // namespace tavo
