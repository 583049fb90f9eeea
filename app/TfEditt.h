// The editor's floating tool bar: format, link, insert and clipboard buttons acting on
// the active editor, the page's colour swatches, the named formats' list, and the read-
// outs of the caret and of the page or element under it.
#pragma once

#include "document/CommonServices.h"
#include "document/ObjectRef.h"
#include "document/ToolbarState.h"

#include <QWidget>
#include <cstdint>
#include <string>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tavo {

class TKVEdit;

class TfEditt : public QWidget {
    Q_OBJECT
public:
    explicit TfEditt(QWidget* parent = nullptr);
    ~TfEditt() override;

    // The format list takes the names of all text formats, free ones too, so that item
    // i is format i; the text shows the first.
    void FillFormatCombo();

    // The format command `command` on the active editor, as the buttons stand.
    void ApplyFormat(int command);
    // Format `index`'s bold, italic, size, colour and fixed face on the selection.
    void ApplyNamedFormat(int index);
    // A link of `kind` over the active editor's selection; its target asked at once
    // when the options say so.
    void MakeLink(uint8_t kind);
    // A table, form element, form start, form button or clip made through its dialog,
    // placed at the caret.
    void InsertObject(uint8_t kind);
    // A picture or a map at the caret: a new one made through its dialog (`asNew`), or
    // one chosen in the object manager.
    void InsertPictureObject(uint8_t kind, bool asNew);

    // What the editor reports after a caret move or an edit (editor mode, page ready).
    void UpdateToolbarState();
    void ReadFormatAtCaret();
    // The description box: a page, a form element or a clip.
    void DescribeObject(ObjectRef ref);
    // The swatches of the text and link colours take a page's colours.
    void ShowPageColours(ColorRef text, ColorRef link);

    // "Sfondo": whether the pages paint their background pictures; the main window's
    // menu item shows the same, and the page is shown again.
    void CBSfondoClick();
    // The text or RTF import at the caret.
    void BImportTextClick();
    // Collapses the tool bar to its thin button, or opens it again.
    void BsizeClick();
    // Enter in the format list: the format of that name applied, or defined from the
    // buttons when there is none.
    void CBFormatoKeyPress();

    // The format read at the caret.
    FormatState Format;
    // The selection's text kept around a format command.
    std::string WorkBuffer;
    // 1 while the tool bar is shown in editor mode.
    uint8_t LeaveEditorOnClose = 0;
    // The colour of the text colour dialog (ColorDialog2), the one command 33 writes.
    ColorRef TextDialogColour = 0;

    QPushButton* Bsize = nullptr;
    QFrame* Panel3 = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QToolButton *BBold = nullptr, *BItal = nullptr, *BFisso = nullptr, *BPre = nullptr;
    QToolButton *Bsx = nullptr, *Bcentro = nullptr, *Bdx = nullptr;
    QToolButton* SizeButtons[6] = {}; // Bsize1 .. Bsize6
    QToolButton *Bul = nullptr, *Bnul = nullptr, *Bli = nullptr, *Bhr = nullptr;
    QToolButton* BFOntCol = nullptr;
    QToolButton *BLink = nullptr, *BInternet = nullptr, *BZip = nullptr, *BProgramma = nullptr;
    QToolButton *BImportImmagine = nullptr, *BMappaclic = nullptr, *Btable = nullptr;
    QToolButton *BStaticInput = nullptr, *BDinamic = nullptr, *BCGIButton = nullptr,
                *Binserform = nullptr, *BMultimedia = nullptr, *BImportText = nullptr;
    QToolButton *BTaglia = nullptr, *BCopia = nullptr, *BCopiaSpecial = nullptr,
                *BIncolla = nullptr, *BIncollaTutto = nullptr;
    QToolButton *BFloat = nullptr, *BSfondoC = nullptr;
    QToolButton *BTextCol = nullptr, *BLinkCol = nullptr, *BFollCol = nullptr, *BSfCol = nullptr;
    QComboBox* CBFormato = nullptr;
    QLineEdit* EditCur = nullptr;
    QPlainTextEdit* Etipo = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Closed by the user in editor mode: the program leaves editor mode.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* NewButton(QWidget* parent, const char* name, const char* hint, const char* icon,
                           const QString& fallback, int column, int row);
    void BuildButtons();
    void BuildSwatches();
    // A page colour chosen in a swatch and written into the active page.
    void PageColourMouseDown(QToolButton* swatch);
    // BFOntCol: the text colour dialog, then command 33.
    void FontColourMouseDown();
    // A clipboard button: its key to the main window's key handler.
    void SendKey(int qtKey, Qt::KeyboardModifiers modifiers);
    // The size button of size index `size` pressed (0 Bsize6 .. 5 Bsize1), none for 6.
    void PressSize(int size);
    // The size index the pressed size button stands for; -1 when none is pressed.
    int PressedSize() const;
    // The active editor, or nullptr after the no-editor message.
    TKVEdit* EditorOrMessage();

    QButtonGroup* alignGroup_ = nullptr;
    QButtonGroup* sizeGroup_ = nullptr;
};

// The one instance, created at program start.
extern TfEditt* fEditt;

// What the tool bar's commands say without an editor: the main window comes to the
// front with "Selezionare una finestra editabile!".
void ShowNoEditorMessage();

} // namespace tavo
