// The object manager: the objects of one kind of the open hypertext beside their preview,
// made, renamed, deleted and edited there (manager mode, modeless), or one of them chosen
// as the target of a link, a picture or a map (choice mode, modal).
#pragma once

#include "app/LazyForm.h"
#include "app/TfPrinc.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tavo {

class TKVPreview;

class TFNewLink : public QDialog {
    Q_OBJECT
public:
    explicit TFNewLink(QWidget* parent = nullptr);

    // Choice mode for `kind` with object `index` preselected; the caller then runs exec()
    // and, when it gives Accepted, reads CurrentKind, ChosenRef and ChosenIndex.
    void PrepareObjectChoice(uint8_t kind, int32_t index);
    // The form refreshed for CurrentKind and ChosenIndex.
    void SetManagerMode();
    void RefreshSelection(bool pushHistory);

    // The file an embedded-file link (kind 2 or 3) takes: the import-file dialog.
    std::optional<std::string> ChooseImportFile(uint8_t kind);

    void LTipoOggChange();
    void LNomeOggClick();
    void EtitoloChange();
    void BCercaClick();
    void BCreaNuovoClick();
    void BReplaceClick();
    void BProprietaClick();
    void BCancellaClick();
    void BInserisciClick();
    void BeditorClick();
    void BChiudiClick();
    void BStretchClick();
    void CBanteprimaClick();
    void KVPreview1Change();
    void BDomandaClick();
    void BsizeClick();
    void FormShow();
    void FormClose();
    void FormResize();

    bool ChoiceMode = false;
    bool Collapsed = false;
    bool RestoreCollapse = false;
    uint8_t CurrentKind = 0;
    ObjectRef ChosenRef = 0;
    int32_t ChosenIndex = 0;

    QToolButton* Bsize = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* LTipoOgg = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Etitolo = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* LNomeOgg = nullptr;
    QWidget* PanelBtn = nullptr;
    QPushButton* BCreaNuovo = nullptr;
    QPushButton* BInserisci = nullptr;
    QPushButton* BChiudi = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* LabelNum = nullptr;
    QLabel* LabelNumOgg = nullptr;
    QWidget* PAzioniSel = nullptr;
    QPushButton* BProprieta = nullptr;
    QPushButton* BReplace = nullptr;
    QPushButton* BCerca = nullptr;
    QPushButton* BCancella = nullptr;
    QCheckBox* CBanteprima = nullptr;
    QToolButton* BPrecedente = nullptr;
    QToolButton* Beditor = nullptr;
    QToolButton* BStretch = nullptr;
    QToolButton* BDomanda = nullptr;
    TKVPreview* KVPreview1 = nullptr;
    // Present only to be measured.
    QRadioButton* RadioButton1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void done(int result) override;

private:
    void FormCreate();
    int SelectedIndex() const;
    // The list's item `index` replaced by the name of its object, and selected.
    void RenameListItem(int index);
    // Set while the form fills its own controls, whose change handlers then keep still.
    bool filling_ = false;
    bool resizing_ = false;
};

// The one instance, created at program start.
extern LazyForm<TFNewLink> FNewLink;

// The object manager opened in manager mode on object `index` of `kind`: expanded first
// when it was collapsed, shown and brought to its normal state.
void OpenObjectManager(uint8_t kind, int32_t index);
// The main window's "Gestione oggetti" (BGestOgg): only in editor mode, on the current page.
void BGestOggClick();

} // namespace tavo
