// The multimedia dialog: a clip (a sound, a tune or a film embedded in the hypertext)
// placed in a page, with the picture shown in place of a film's player.
#pragma once

#include "app/logic/FormObjectForms.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tavo {

struct EditorApplication;

namespace form {
class RadioGroup;
}
using form::RadioGroup;
class TKVPreview;

class TfMultiM : public QDialog {
    Q_OBJECT
public:
    // `editors`: what the preview's editor is made with.
    explicit TfMultiM(const EditorApplication& editors, QWidget* parent = nullptr);

    void PrepareNewMultimedia() { MultimediaIndex = -1; }
    void SetMultimediaIndex(int32_t index) { MultimediaIndex = index; }

    int32_t MultimediaIndex = -1;
    // The clip after OK: kind 24 in the top byte; -1 until then.
    int32_t MultimediaRef = -1;
    // The class of the chosen file: 0 WAV, 1 MIDI, 2 AVI, 3 MOV, 4 another file.
    int16_t MediaType = 0;

    void FillLists();
    void ShowPicturePanel();
    void FormShow();
    void BokClick();
    void LFileClick();
    void LImmSfondoClick();
    void BNuovoFilClick();
    void BImportImmagineClick();
    void BDomandaClick();

    QListWidget* LFile;
    QPushButton* BNuovoFil;
    QWidget* PImage;
    QListWidget* LImmSfondo;
    TKVPreview* KVPreview1;
    QPushButton* BImportImmagine;
    QSpinBox *exx, *eyy;
    RadioGroup* RTipoAz;
    QSpinBox* Eloop;
    QCheckBox* CInfiniti;
    QLabel* LMotivo;
    QPushButton *Bok, *BAnnulla, *BDomanda;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace tavo
