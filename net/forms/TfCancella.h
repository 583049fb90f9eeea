// The delete dialog: a published hypertext removed from a course's index and from the server.
#pragma once

#include "net/HttpAnswer.h"
#include "net/forms/UploadForms.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace tavo {

class TfCancella : public QDialog {
    Q_OBJECT
public:
    explicit TfCancella(QWidget* parent = nullptr);

    QComboBox* CBcorsi;
    QListWidget* Ltavo;
    QComboBox* CBdirRead;
    QComboBox* CBdirWrite;
    QLineEdit* Epass;
    QPushButton* BCancLocKey;
    QPushButton* BConfigura;
    QPushButton* BChiudi;
    QLineEdit* Eutente;
    QLabel* LabelSel;
    QPlainTextEdit* MemoTavoIndx;
    QPlainTextEdit* MemoRxBuf;

public slots:
    void FormShow();
    void CBcorsiChange();
    void BConfiguraClick();
    void BCancLocKeyClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CourseLists courses_;
    MemoLines index_;
};

} // namespace tavo
