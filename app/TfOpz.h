// The hypertext's properties dialog: title, authors, index and cover pages, reader
// buttons and faces; in reader view a read-only view of title and authors.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavo {

class TfOpz : public QDialog {
    Q_OBJECT
public:
    explicit TfOpz(QWidget* parent = nullptr);

    void FormShow();
    void BChiudiClick();
    void BpropClick();
    void BfissoClick();
    void EtitoloChange();
    void vlabel();

    // True while it only shows title and authors.
    bool ReadOnlyView() const { return readOnlyView_; }

    QLineEdit* Etitolo = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* Evers = nullptr;
    QComboBox* CBSommario = nullptr;
    QComboBox* CBCopertina = nullptr;
    QCheckBox* CBReadonly = nullptr;
    QCheckBox* cVisPulsanti = nullptr;
    QCheckBox* CSommario = nullptr;
    QCheckBox* CCerca = nullptr;
    QCheckBox* CGuida = nullptr;
    QCheckBox* CCopertina = nullptr;
    QLineEdit* Eprop = nullptr;
    QLineEdit* Efisso = nullptr;
    QPushButton* Bprop = nullptr;
    QPushButton* Bfisso = nullptr;
    QPushButton* BChiudi = nullptr;
    QPushButton* BAnnulla = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The font dialog: the face chosen when its pitch is the one asked for.
    void ChooseFace(bool fixedPitch, std::string& face);
    void LimitAuthors();

    bool readOnlyView_ = false;
    // The faces chosen here; the header takes them at OK.
    std::string proportionalFace_;
    std::string fixedFace_;
};

// The document-options command: the dialog shown modally and freed.
void RunHypertextOptions(QWidget* parent);

} // namespace tavo
