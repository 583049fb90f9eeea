// The RTF import dialog: its options, then the report of the pages and keywords made.
#pragma once

#include "convert/RtfImport.h"

#include <QDialog>

#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace tavo {

class TfImpRTF : public QDialog, private RtfImportReport {
    Q_OBJECT
public:
    explicit TfImpRTF(RtfImportHost* host, QWidget* parent = nullptr);
    ~TfImpRTF() override;

    // Set by the caller before the dialog is shown.
    std::string FileName; // whole: cut short, it would name another file
    TRtfImportMode Mode = HelpSourceImport;

    QWidget* PPars;
    QListWidget* LNomiFontFissi;
    QLineEdit* Etitolo;
    QPushButton* BCreaNuovo;
    QSpinBox* SizeEdits[6]; // Edit1 .. Edit6
    QCheckBox* CheckBox2;
    QCheckBox* CBRimpi;
    QCheckBox* CBnofinepar;
    QCheckBox* CBnocolor;
    QCheckBox* CBNoFontDim;
    QLabel* Label9;
    QLabel* Label10;
    QWidget* PReport;
    QLabel* Label2;
    QLabel* Label3;
    QListWidget* LPagineImp;
    QListWidget* LKeyImp;
    QLabel* Label4;
    QLabel* Label5;
    QProgressBar* Gauge1;
    QPushButton* BChiudi;
    QPushButton* BAnnulla;
    QPushButton* BChiudi2;
    QToolButton* BDomanda;

public slots:
    void FormShow();
    void BChiudiClick();
    void BChiudi2Click();
    void BAnnullaClick();
    void BCreaNuovoClick();
    void BDomandaClick();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void PageListed(const std::string& text) override;
    void KeywordListed(const std::string& keyword) override;
    void Progress(int32_t pagesDone, int percent) override;
    void Finished() override;

    RtfImportHost* host_;
    std::unique_ptr<RtfImport> import_;
    bool started_ = false;
};

// Opens the import dialog for `fileName` in `mode`, modally, and frees it: the RTF
// text import of the tool bar (PlainRtfImport) and the Windows Help import of the
// menu (HelpSourceImport). Returns the dialog's result.
int RunRtfImportDialog(const std::string& fileName, TRtfImportMode mode, RtfImportHost* host,
                       QWidget* parent = nullptr);

} // namespace tavo
