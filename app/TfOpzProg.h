// The program options dialog: general and editor options, the programs that open linked
// files, the upload server and the password change on it, on five tabbed pages.
#pragma once

#include "app/logic/ProgramOptions.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace tavo {

class TfOpzProg : public QDialog {
    Q_OBJECT
public:
    // The pages of the notebook.
    enum Page {
        GeneralPage = 0,
        EditorPage = 1,
        ExtensionsPage = 2,
        ServerPage = 3,
        PasswordPage = 4
    };

    explicit TfOpzProg(QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void BChiudiClick();
    void FontSizeChanged(int box, int value);
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void Button2Click(); // "&Default"
    void Button4Click(); // the help compiler
    void Button5Click(); // the work folder
    void BSfogliaClick();
    void TabbedNotebook1Change(int page);
    void CBSuggClick();
    void EutenteChange();
    void EUtente2Change();
    void BCambiaPassClick();
    void BCambiaClick();

    QTabWidget* TabbedNotebook1 = nullptr;
    // "Generali"
    QCheckBox* CBImmagini60 = nullptr;
    QSpinBox* ENumImageCache = nullptr;
    QLineEdit* Elavoro = nullptr;
    QPushButton* Button5 = nullptr;
    std::array<QSpinBox*, FontSizeCount> FontSizeBoxes{}; // Edit0..Edit6
    QWidget* SpinButton1 = nullptr;
    QToolButton* SpinButton1Up = nullptr;
    QToolButton* SpinButton1Down = nullptr;
    QPushButton* Button2 = nullptr;
    // "Editor"
    QCheckBox* CheckBox1 = nullptr;
    QSpinBox* EditTime = nullptr;
    QCheckBox* CBFastRedraw = nullptr;
    QCheckBox* CBAutoRicLink = nullptr;
    QCheckBox* CBSugg = nullptr;
    QCheckBox* CBdbtest = nullptr;
    QCheckBox* CBbrowse = nullptr;
    QLineEdit* EhcpPath = nullptr;
    QPushButton* Button4 = nullptr;
    // "Programmi di estensione"
    QTableWidget* StringGrid1 = nullptr;
    QPushButton* BSfoglia = nullptr;
    // "Sistema TAVOupload"
    QLineEdit* Eserver = nullptr;
    QSpinBox* SEporta = nullptr;
    QLineEdit* Eutente = nullptr;
    QLineEdit* EtavoBaseDir = nullptr;
    QLineEdit* ETavobasedir2 = nullptr;
    QPushButton* BCambiaPass = nullptr;
    // "Password"
    QLineEdit* EUtente2 = nullptr;
    QLineEdit* Evecchia = nullptr;
    QLineEdit* Enuova = nullptr;
    QLineEdit* Enuova1 = nullptr;
    QPushButton* BCambia = nullptr;

    QPushButton* BChiudi = nullptr;
    QPushButton* BAnnulla = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildGeneralPage(QWidget* page);
    void BuildEditorPage(QWidget* page);
    void BuildExtensionsPage(QWidget* page);
    void BuildServerPage(QWidget* page);
    void BuildPasswordPage(QWidget* page);
    // The boxes show the row: values and bounds.
    void ShowFontSizes();
    ProgramOptionsForm ReadForm() const;
    std::optional<std::string> BrowseForFile(bool folder, const std::string& current);

    FontSizeRow fontSizes_;
    bool showingFontSizes_ = false;
};

// The options command: the dialog opened on `page`, shown modally and freed.
void RunProgramOptions(QWidget* parent, TfOpzProg::Page page);

} // namespace tavo
