// The installer's wizard: eight pages in one window, moved between by their buttons; the
// destination page's "Fine" runs the installation, the last pages launch what it installed.
#pragma once

#include "installer/InstallProcedure.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTimer;
class QWidget;

namespace tavo {

class DirectoryListBox;
class DriveComboBox;

class TFinst : public QMainWindow, public InstallPrompts {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 524;
    static constexpr int ClientHeight = 344;
    static constexpr int PageCount = 8;

    // `sourceFolder`: the install source folder, the folder of the installer's program.
    explicit TFinst(QString sourceFolder, QWidget* parent = nullptr);
    ~TFinst() override;

    int CurrentPage() const;
    const QString& SourceFolder() const { return sourceFolder_; }

    // The desktop keeps program items apart; true here, settable for the other kind.
    bool Win95 = true;
    bool CustomInstall = false;
    int CursorFrame = 1;
    std::string MainHypertext = "selfhelp.kvx";
    LaunchCommand Launch; // LaunchCommand
    bool InstallDone = false;
    bool MayClose = false;

    // The pages and their controls, by their component names.
    QStackedWidget* PageControl = nullptr;
    std::array<QWidget*, PageCount> Pages{};
    QPushButton* BAvanti = nullptr;
    std::array<QPushButton*, 6> Bannulla{};                         // "&Esci" of pages 0-5
    QPushButton *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;   // page 1
    QPushButton *SpeedButton5 = nullptr, *SpeedButton6 = nullptr;   // page 2
    QPushButton *SpeedButton7 = nullptr, *SpeedButton8 = nullptr;   // page 3
    QPushButton *SpeedButton9 = nullptr, *BOk = nullptr;            // page 4
    QPushButton* SpeedButton12 = nullptr;                           // page 5
    QPushButton *SpeedButton1 = nullptr, *SpeedButton4 = nullptr;   // page 6
    QPushButton *SpeedButton10 = nullptr, *SpeedButton11 = nullptr; // page 7
    QGroupBox* RGinst = nullptr;
    QRadioButton *RGinstInternet = nullptr, *RGinstDisk = nullptr;
    QLineEdit *EInstPath = nullptr, *EInstServer = nullptr;
    QSpinBox* SEInstPorta = nullptr;
    QLineEdit *EUtente = nullptr, *ETavoBase = nullptr, *Etavobase2 = nullptr, *Eserver = nullptr;
    QSpinBox* SEPorta = nullptr;
    QLineEdit* Elavoro = nullptr;
    DirectoryListBox* DirectoryListBox2 = nullptr;
    DriveComboBox* DriveComboBox2 = nullptr;
    QWidget* PCdrom = nullptr;
    QCheckBox* CBcdrom = nullptr;
    QLabel* LCdrom = nullptr;
    QLabel *LabelVer = nullptr, *LFilName = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QLabel *LSingolare = nullptr, *LPlurale = nullptr;
    QTimer* Timer1 = nullptr;

    // InstallPrompts: the installation's boxes and this window's page controls.
    void ShowInstallInfo(std::string_view text) override;
    int AskInstallYesNo(std::string_view text) override;
    std::optional<std::string> AskForDisk(std::string_view path, std::string_view message) override;
    void ShowGauge(bool shown) override;
    void SetGauge(int percent) override;
    void SetVersionText(std::string_view text) override;
    void SetFileText(std::string_view text) override;
    void SetBusy(bool busy) override;
    void KeepAlive() override;
    bool StopRequested() const override { return stopRequested_; }

public slots:
    void BAvantiClick();
    void BannullaClick();
    void BOkClick();
    void SpeedButton1Click(); // launch
    void SpeedButton4Click(); // leave
    void DirectoryListBox2Change(const QString& folder);
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void ShowPage(int page);
    QWidget* MakePage(int page);
    QPushButton* PageButton(QWidget* page, const char* name, const char* text, int slot,
                            std::function<void()> onClick);
    void BuildPages();
    WizardValues Values() const;

    QString sourceFolder_;
    bool installing_ = false;
    bool stopRequested_ = false;
    std::vector<QCursor> cursors_;
};

extern TFinst* fInst;

} // namespace tavo
