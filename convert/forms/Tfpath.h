// The folder chooser "Scegli il path": a folder list with the folder's name in an edit
// box; OK makes the folder and gives it back ending with a separator.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavo {

class DirectoryListBox;

class Tfpath : public QDialog {
    Q_OBJECT
public:
    explicit Tfpath(QWidget* parent = nullptr);

    // The client height that shows the two notes below the folder list.
    int TallClientHeight() const;
    // The folder the list starts in (local bytes); the current folder until set.
    void SetFolder(const std::string& folder);

    // The result after OK: the folder, ending with a separator (local bytes).
    std::string ChosenFolder;

    QLabel* Label2;
    QLineEdit* Etitolo;
    DirectoryListBox* DirectoryListBox1;
    QPushButton* Bok;
    QPushButton* Button2;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;

public slots:
    void FormShow();
    void DirectoryListBox1Change();
    void BokClick();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace tavo
