// The form that turns a clipboard picture into a file.
#include "app/TFInsBmp.h"

#include "app/FormControls.h"
#include "app/logic/PastedPicture.h"
#include "document/Messages.h"
#include "platform/PictureWriter.h"
#include "platform/Text.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>

namespace tavo {

// Turns the clipboard's picture into a GIF or JPEG file. FormShow copies the image into Picture
// when the window opens, and both buttons then name a file through NameFile, write it and accept.
// After that, PastedPicturePath and PastedPictureKind tell what was written and how it is to be
// inserted. JpegQuality and JpegSmoothing fill the two boxes at each opening and are updated by
// the JPEG button.
LazyForm<TFInsBmp> FInsBmp;

TFInsBmp::TFInsBmp(QWidget* parent) : QDialog(parent) {
    setObjectName("FInsBmp");
    setWindowTitle(ToQString("Inserimento immagini da Cartella Appunti"));
    setFixedSize(520, 340);

    PMultiImage1 = new QLabel(this);
    PMultiImage1->setObjectName("PMultiImage1");
    PMultiImage1->setAlignment(Qt::AlignCenter);
    PMultiImage1->setFrameShape(QFrame::Panel);
    PMultiImage1->setFrameShadow(QFrame::Sunken);
    PMultiImage1->setGeometry(8, 8, 320, 290);
    LabelDim = new QLabel(this);
    LabelDim->setObjectName("LabelDim");
    LabelDim->setGeometry(8, 306, 320, 24);

    RGTipoImg = NewGroupBox(this, "Inserisci come", {340, 8, 172, 76});
    RGTipoImg->setObjectName("RGTipoImg");
    TipoImmagine = NewRadio(RGTipoImg, "TipoImmagine", "immagine", {10, 22, 150, 22});
    TipoImmagine->setChecked(true);
    TipoMappa = NewRadio(RGTipoImg, "TipoMappa", "mappa cliccabile", {10, 46, 150, 22});

    NewLabel(this, "Qualit\xE0 JPG", {340, 94, 172, 20});
    EQual = NewSpinEdit(this, "EQual", 0, 100, {340, 114, 70, 26});
    NewLabel(this, "Smorzamento", {340, 146, 172, 20});
    ESmooth = NewSpinEdit(this, "ESmooth", 0, 100, {340, 166, 70, 26});

    BGif = NewButton(this, "BGif", "Inserisci come GIF", {340, 204, 172, 28});
    BJpeg = NewButton(this, "BJpeg", "Inserisci come JPG", {340, 236, 172, 28});
    Button4 = NewButton(this, "Button4", "Annulla", {340, 302, 172, 28});

    connect(BGif, &QPushButton::clicked, this, &TFInsBmp::BGifClick);
    connect(BJpeg, &QPushButton::clicked, this, &TFInsBmp::BJpegClick);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
}

// NameFile casts this number to PastedPictureChoice, so 0 and 1 must keep matching the values
// there.
int TFInsBmp::TipoImg() const { return TipoMappa->isChecked() ? 1 : 0; }

// Any value other than 1 selects the plain picture.
void TFInsBmp::SetTipoImg(int choice) {
    (choice == 1 ? TipoMappa : TipoImmagine)->setChecked(true);
}

void TFInsBmp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A restore after minimising is spontaneous and must not read the clipboard again, or the
    // picture could change under the user.
    if (!event->spontaneous()) FormShow();
}

void TFInsBmp::FormShow() {
    Picture = QGuiApplication::clipboard()->image();
    const QSize box = PMultiImage1->contentsRect().size();
    if (Picture.isNull()) {
        PMultiImage1->setPixmap(QPixmap());
    } else {
        // Only a picture too large for the box is scaled: in a box of 300 x 280, 600 x 400 becomes
        // 300 x 200, while 100 x 50 stays as it is. Picture keeps its full size for the file.
        QImage shown = Picture.width() > box.width() || Picture.height() > box.height()
                           ? Picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                           : Picture;
        PMultiImage1->setPixmap(QPixmap::fromImage(shown));
    }
    LabelDim->setText(ToQString("Dimensioni: " + std::to_string(Picture.width()) + " x " +
                                std::to_string(Picture.height())));
    // With no image on the clipboard the label reads 0 x 0 and neither format can be chosen.
    BGif->setEnabled(!Picture.isNull());
    BJpeg->setEnabled(!Picture.isNull());
    EQual->setValue(JpegQuality);
    ESmooth->setValue(JpegSmoothing);
}

bool TFInsBmp::NameFile(const char* extension) {
    PastedPicturePath = MakePastedPicturePath(extension);
    // The member hides the function of the same name, hence the `tavo::`.
    PastedPictureKind = tavo::PastedPictureKind(static_cast<PastedPictureChoice>(TipoImg()));
    // An empty path means no file name was obtained; the click then ends and the form stays open.
    return !PastedPicturePath.empty();
}

void TFInsBmp::BGifClick() {
    if (!NameFile(".gif")) return;
    if (!SaveAsGif(Picture, PastedPicturePath)) {
        ShowInfo("Errore nella scrittura file: " + PastedPicturePath);
        // After a failed write the form stays open, so the user can try again or cancel.
        return;
    }
    accept();
}

void TFInsBmp::BJpegClick() {
    // Taken before the file is named, so the values are there at the next opening even if naming
    // or writing fails.
    JpegQuality = EQual->value();
    JpegSmoothing = ESmooth->value();
    if (!NameFile(".jpg")) return;
    if (!SaveAsJpeg(Picture, PastedPicturePath, JpegQuality, JpegSmoothing)) {
        ShowInfo("Errore nella scrittura file: " + PastedPicturePath);
        return;
    }
    accept();
}

} // namespace tavo
