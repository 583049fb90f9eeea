// The about box: a picture of the program that slides up once, and the program's notes.
#pragma once

#include <QDialog>
#include <cstdint>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QTimer;

namespace tavo {

class TfAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfAbout(QWidget* parent = nullptr);

    void FormCreate();
    void Timer1Timer();
    void BChiudiClick();

    // The picture's current top.
    int16_t PictureTop = -5;

    QFrame* Panel1 = nullptr;
    QLabel* SpeedButton1 = nullptr; // the picture
    QPlainTextEdit* Memo1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The picture of the box, 455 x 570, drawn by the program.
QPixmap AboutPicture();

} // namespace tavo
