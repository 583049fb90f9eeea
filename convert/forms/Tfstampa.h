// The print and export dialog "Stampa/esporta ipertesto": the pages chosen in a list
// beside a preview, printed or exported as RTF, help-source RTF, text or HTML.
#pragma once

#include "convert/ExportJob.h"
#include "document/view/EditorApplication.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace tavo {

class PagePreview;

// The save dialog of a one-file export, as the main window runs its file dialogs.
struct ExportSaveRequest {
    std::string title;
    std::string filter; // "File RTF (*.rtf)|*.rtf"
    std::string defaultExt;
    std::string initialDir;
};
using ExportSaveDialog = std::function<std::optional<std::string>(const ExportSaveRequest&)>;

enum class StampaPanel { Print, Export };

class Tfstampa : public QDialog, private ExportProgress {
    Q_OBJECT
public:
    // `editors`: what the preview's editor is made with.
    Tfstampa(StampaPanel panel, const EditorApplication& editors, QWidget* parent = nullptr);
    ~Tfstampa() override;

    // Set by the caller before the dialog is shown.
    int32_t CurrentPage = 0;      // the page the user is on
    std::string DocumentPath;     // of the open document
    std::string DialogInitialDir; // the file dialogs' folder
    ExportSaveDialog RunSaveDialog;

    // Controls, named as the form names them.
    QFrame* Panel1; // everything the running work disables
    QListWidget* LNomeOgg;
    QLineEdit* Etitolo;
    QPushButton* BCerca;
    QPushButton* Btutto;
    QCheckBox* cSelezEstesa;
    QCheckBox* CBSelez;
    QCheckBox* CBAnteprima;
    QPushButton* BChiudi;
    QLabel* LabelVideo; // "A video:"
    PagePreview* KVPreview1;
    QFrame* PStampa;
    QSpinBox* Escala;
    QSpinBox* Escalatxt;
    QCheckBox* CBrisparmia;
    QCheckBox* Ctra;
    QPushButton* BStampa;
    QFrame* Pesporta;
    QComboBox* CBtipo;
    QCheckBox* COneFile;
    QSpinBox* Epaperw;
    QSpinBox* Epaperh;
    QSpinBox* Emargw;
    QSpinBox* EMargh;
    QPushButton* BEsporta;
    QFrame* Pinterr;
    QProgressBar* Gauge1;
    QPushButton* Button3;

    // The pages selected in the list, in list order.
    std::vector<int32_t> SelectedPages() const;

public slots:
    void FormShow();
    void FormResize();
    void FormClose();
    void CBtipoChange(int index);
    void cSelezEstesaClick();
    void LNomeOggClick();
    void CBAnteprimaClick();
    void BCercaClick();
    void BtuttoClick();
    void Button3Click();
    void BStampaClick();
    void BEsportaClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyExportType();
    void PreviewListedPage(int index, bool select);
    // Where the export goes; false when the user cancelled.
    bool ChooseDestination(ExportRequest& request);

    void Progress(int percent) override;
    bool AbortRequested() override;

    StampaPanel panel_;
    bool helpExport_ = false;
    bool abort_ = false;
    int widthWithPreview_ = 0;
};

// The File menu's commands: the shown page is reformatted by the caller first.
void RunPrintExportDialog(StampaPanel panel, int32_t currentPage, const std::string& documentPath,
                          const std::string& dialogInitialDir, ExportSaveDialog saveDialog,
                          const EditorApplication& editors, QWidget* parent);

} // namespace tavo
