// The text formats form: named formats of the hypertext, each change stored at once and
// shown on a sample page.
#pragma once

#include "app/logic/TextFormats.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tavo {

struct EditorApplication;
class TfPrinc;
class PagePreview;

class TFFormato : public QDialog {
    Q_OBJECT
public:
    // `editors`: what the preview's editor is made with.
    explicit TFFormato(const EditorApplication& editors, QWidget* parent = nullptr);

    void FormShow();
    void FormClose();
    void FillFormatList();
    void ShowFormat();
    void BBoldClick();
    void CBFormatoClick();
    void BFOntColMouseDown();
    void BCreaNuovoClick();
    void BReplaceClick();
    void BCancellaClick();

    TextFormats Logic;

    QComboBox* CBFormato = nullptr;
    QLineEdit* Etitolo = nullptr;
    QPushButton* BCreaNuovo = nullptr;
    QPushButton* BReplace = nullptr;
    QPushButton* BCancella = nullptr;
    QToolButton* BBold = nullptr;
    QToolButton* BItal = nullptr;
    QToolButton* BFisso = nullptr;
    // Bsize[i] is the button of size index i: Bsize6 (index 0) to Bsize1 (index 5).
    std::array<QToolButton*, TextFormats::SizeButtons> Bsize{};
    QFrame* Panel1 = nullptr;
    QToolButton* BFOntCol = nullptr;
    PagePreview* KVPreview1 = nullptr;
    QPushButton* Button3 = nullptr; // Chiudi
    QPushButton* Button1 = nullptr; // hidden

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FormatButtons Buttons() const;
    void ShowButtons(const FormatButtons& buttons);
    void ShowSample();

    QButtonGroup* sizes_ = nullptr;
    bool open_ = false;
};

// The main window's text formats command: the form, made for this use and freed.
void RunTextFormatsDialog(TfPrinc& main);

} // namespace tavo
