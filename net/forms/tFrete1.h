// The publish dialog: the user's courses, and the open hypertext put into one of them.
#pragma once

#include "net/HttpAnswer.h"
#include "net/forms/UploadForms.h"

#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QTabWidget;

namespace tavo {

class tFrete1 : public QDialog {
    Q_OBJECT
public:
    static constexpr int NarrowWidth = 394; // LLimit's left edge: the advanced part hidden
    static constexpr int WideWidth = 752;   // Label8's left edge: shown

    explicit tFrete1(QWidget* parent = nullptr);

    // The full path of the hypertext file to publish, set before showing.
    void SetDocumentPath(const std::string& path) { DocumentPath = path.substr(0, 255); }

    QLabel* LabelWarn;
    QLabel* LabelSel;
    QLineEdit* Eutente;
    QPushButton* Button2;
    QLineEdit* Eindirizzo;
    QComboBox* CBcorsi;
    QLineEdit* Epass;
    QPushButton* BChiudi;
    QPushButton* Button1;
    QPushButton* BDomanda;
    QPushButton* BVediMemo;
    QPushButton* BAvanzate;
    QPushButton* BaltreInfo;
    QComboBox* CBdirWrite;
    QComboBox* CBdirRead;
    QTabWidget* Notebook;
    QLineEdit* EdirRead;
    QLineEdit* EdirWrite;
    QPlainTextEdit* MemoRxBuf;
    QPlainTextEdit* MemoTavoIndx;
    QPlainTextEdit* MemoClientIni;

public slots:
    void FormShow();
    void Button2Click();
    void CBcorsiChange();
    void EdirReadChange();
    void EdirWriteChange();
    void BChiudiClick();
    void BVediMemoClick();
    void BDomandaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadRights();
    void ShowWarning(bool wide);
    void SetClientWidth(int width);

    CourseLists courses_;
    std::string WriteDir;
    std::string DocumentPath;
};

// The main window's publish command: a modified document is saved first (after asking;
// No abandons), then the publish dialog runs for it. `save` writes the document and says
// whether it did (without one, the document writer saves it to `documentPath`). True when
// the hypertext was published.
bool PublishOpenDocument(QWidget* parent, const std::string& documentPath, bool modified,
                         const std::function<bool()>& save);

} // namespace tavo
