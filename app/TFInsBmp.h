// The form that turns a clipboard picture into a file: a GIF, or a JPEG of the chosen
// quality and smoothing, under a name of its own in the hypertext's folder.
#pragma once

#include "app/LazyForm.h"
#include <QDialog>
#include <QImage>
#include <cstdint>
#include <string>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tavo {

class TFInsBmp : public QDialog {
    Q_OBJECT
public:
    explicit TFInsBmp(QWidget* parent = nullptr);

    void FormShow();
    void BGifClick();
    void BJpegClick();

    // 0 picture, 1 clickable map; the paste commands set it before the form is shown.
    int TipoImg() const;
    void SetTipoImg(int choice);

    // After OK: the file written and the kind of object to make of it (5 or 6).
    std::string PastedPicturePath;
    uint8_t PastedPictureKind = 5;

    // The picture taken from the clipboard when the form was shown.
    QImage Picture;
    // The JPEG settings, kept from one use to the next.
    int JpegQuality = 75;
    int JpegSmoothing = 0;

    QLabel* PMultiImage1 = nullptr;
    QGroupBox* RGTipoImg = nullptr;
    QRadioButton* TipoImmagine = nullptr;
    QRadioButton* TipoMappa = nullptr;
    QSpinBox* EQual = nullptr;
    QSpinBox* ESmooth = nullptr;
    QLabel* LabelDim = nullptr;
    QPushButton* BGif = nullptr;
    QPushButton* BJpeg = nullptr;
    QPushButton* Button4 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The file name for `extension`; empty when none could be had.
    bool NameFile(const char* extension);
};

// The one instance, created at program start.
extern LazyForm<TFInsBmp> FInsBmp;

} // namespace tavo
