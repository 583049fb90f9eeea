// The editor's floating tool bar.
#include "app/TfEditt.h"

#include "app/TfPrinc.h"
#include "app/logic/AppMessages.h"
#include "app/logic/TextFormats.h"
#include "document/Messages.h"
#include "platform/Text.h"

#include <QCloseEvent>

#include <QComboBox>

namespace tavo {

TfEditt* fEditt = nullptr;

TfEditt::TfEditt(QWidget* parent) : QWidget(parent) {
    setObjectName("TfEditt");
    setWindowTitle(ToQString("teToolbar"));
    resize(160, 300);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    CBFormato = new QComboBox(this);
    CBFormato->setObjectName("CBFormato");
    CBFormato->setEditable(true);
    CBFormato->setEditText(ToQString("[nessun formato]"));
    CBFormato->setGeometry(4, 4, 150, 22);
}

void TfEditt::FillFormatCombo() {
    const QSignalBlocker quiet(CBFormato);
    CBFormato->clear();
    for (const std::string& name : TextFormats::FormatNames()) CBFormato->addItem(ToQString(name));
    if (CBFormato->count() > 0) CBFormato->setCurrentIndex(0);
}

void TfEditt::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (isVisible() && LeaveEditorOnClose && fPrinc) fPrinc->Modolettore1Click();
}

void ShowNoEditorMessage() {
    if (fPrinc) {
        fPrinc->raise();
        fPrinc->activateWindow();
    }
    ShowInfo(NoEditableWindowMessage);
}

} // namespace tavo
