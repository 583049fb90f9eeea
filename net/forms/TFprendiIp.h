// The fetch dialog for hypertexts: a course's hypertexts, one downloaded and perhaps opened.
#pragma once

#include "net/HttpAnswer.h"
#include "net/forms/UploadForms.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace tavo {

class TFprendiIp : public QDialog {
    Q_OBJECT
public:
    explicit TFprendiIp(QWidget* parent = nullptr);

    // Set by the main window: saves the open document (true when written).
    std::function<bool()> SaveOpenDocument;
    // Set by the main window: opens a downloaded hypertext (the document reader by default).
    std::function<void(const std::string& path)> OpenHypertext;

    // The path of the last download.
    const std::string& Destination() const { return destination_; }

    QComboBox* CBcorsi;
    QListWidget* Ltavo;
    QLineEdit* Eutente;
    QPushButton* BConfigura;
    QLineEdit* Edit1;
    FolderChooser folders;
    QPushButton* BEdita;
    QPushButton* BOk;
    QPushButton* BAnnulla;
    QLabel* LabelSel;
    QComboBox* CBdirRead;
    QComboBox* CBdirWrite;
    QPlainTextEdit* MemoTavoIndx;
    QPlainTextEdit* MemoRxBuf;

public slots:
    void FormShow();
    void CBcorsiChange();
    void BConfiguraClick();
    void LtavoClick();
    void BOkClick();
    void BEditaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool InTemporaryFolder();
    bool Download();

    CourseLists courses_;
    MemoLines index_;
    std::string destination_;
};

} // namespace tavo
