// The editor's floating tool bar.
#pragma once

#include <QWidget>
#include <cstdint>

class QComboBox;

namespace tavo {

class TfEditt : public QWidget {
    Q_OBJECT
public:
    explicit TfEditt(QWidget* parent = nullptr);

    // The format list takes the names of all text formats, free ones too, so that item
    // i is format i; the text shows the first.
    void FillFormatCombo();

    QComboBox* CBFormato = nullptr;
    // 1 while the tool bar is shown in editor mode.
    uint8_t LeaveEditorOnClose = 0;

protected:
    // Closed by the user in editor mode: the program leaves editor mode.
    void closeEvent(QCloseEvent* event) override;
};

// The one instance, created at program start.
extern TfEditt* fEditt;

// What the tool bar's commands say without an editor: the main window comes to the
// front with "Selezionare una finestra editabile!".
void ShowNoEditorMessage();

} // namespace tavo
