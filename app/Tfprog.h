// The program link dialog: a program link's description, the command line that starts
// the program and a reference to a web version.
#pragma once

#include "document/Records.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavo {

class Tfprog : public QDialog {
    Q_OBJECT
public:
    explicit Tfprog(QWidget* parent = nullptr);

    // The caller's record and its index in the store (-1: a link being made); the form
    // works on a copy, and OK writes it back.
    void SetProgramRecord(TProgramRecord& record, int32_t index);

    void FormShow();
    void RefreshInfo();
    // The edits into the copy; an edited object's command line also into prog.ini.
    void ReWriteInfo();
    void Button2Click();
    void BokClick();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* LabelWin = nullptr;
    QLineEdit* Ewin = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* LabelWeb = nullptr;
    QLineEdit* Eweb = nullptr;
    QPushButton* Bok = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TProgramRecord* ProgramRecordRef = nullptr;
    TProgramRecord WorkProgram;
    int32_t ProgramIndex = -1;
};

// The dialog made, shown modally on `record` and freed; true when OK wrote the record.
bool RunProgramLinkDialog(TProgramRecord& record, int32_t index, QWidget* parent);

} // namespace tavo
