// The disk prompt: the message, the path of the next disk, and a folder chooser that
// "&Sfoglia..." opens beside them.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavo {

class DirectoryListBox;
class DriveComboBox;

class TfDisk : public QDialog {
    Q_OBJECT
public:
    static constexpr int NarrowWidth = 330;
    static constexpr int WideWidth = 560;

    explicit TfDisk(QWidget* parent = nullptr);
    ~TfDisk() override;

    // Shows the prompt with `message` and `path` in the edit. The edit's text, or nothing
    // when the user left the installation from the prompt and confirmed it.
    std::optional<std::string> Ask(std::string_view path, std::string_view message);
    // The user left through "&Esci" and confirmed.
    bool ExitConfirmed() const { return exitConfirmed_; }

    // How "&Esci" asks whether to leave (the installer's question box).
    std::function<int(std::string_view)> AskYesNo;

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr; // &Ok
    QPushButton* Button2 = nullptr; // &Sfoglia...
    QPushButton* Button3 = nullptr; // &Esci
    DriveComboBox* DriveComboBox1 = nullptr;
    DirectoryListBox* DirectoryListBox1 = nullptr;

public slots:
    void Button2Click();
    void Button3Click();
    // Escape is "&Esci".
    void reject() override { Button3Click(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool exitConfirmed_ = false;
};

extern TfDisk* fDisk;

} // namespace tavo
