// The about box.
#include "app/TfAbout.h"

#include "platform/MemoLook.h"
#include "platform/Text.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

namespace tavo {

namespace {

// Draws a 455 x 570 picture in code and shows it in a shorter fixed window, where a timer slides
// it upwards until its lower part is in view. The constructor builds the controls and finishes
// with FormCreate, which sets the starting offset and starts the timer; Timer1Timer then moves the
// picture label step by step and stops the timer at the end position. A left button release closes
// the dialog, whether it reaches the window itself or the text's viewport, which is watched
// through an event filter.
constexpr int PictureWidth = 455;
constexpr int PictureHeight = 570;
// The picture slides up from -5 to -195; the window shows its lower part at the end.
constexpr int ClientHeight = PictureHeight - 195;

// The text holds single bytes, with \xE8 for the accented e. The space after that escape ends it:
// a hex digit such as c directly behind it would be read as part of the number.
const char* const AboutText =
    "TAVOtool-KR\r\n"
    "Scrittura e lettura di ipertesti\r\n"
    "\r\n"
    "Un solo programma per scrivere l'ipertesto (editor) e per leggerlo (reader): "
    "pagine, collegamenti, immagini, tabelle, moduli, multimedia e parole chiave "
    "in un unico file KVX, da pubblicare in rete con TAVOupload.\r\n"
    "\r\n"
    "Questa versione funziona su Linux ed \xE8 costruita con le librerie Qt 6, "
    "distribuite con licenza LGPL.\r\n"
    "\r\n"
    "Fai clic in un punto qualsiasi per chiudere.";

// A page of the drawing: a card with a title bar and lines of text.
void DrawCard(QPainter& p, const QRectF& r, const QColor& bar) {
    p.setPen(QPen(QColor(20, 40, 70), 1.5));
    p.setBrush(QColor(250, 250, 245));
    p.drawRoundedRect(r, 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(bar);
    p.drawRoundedRect(QRectF(r.left() + 6, r.top() + 6, r.width() - 12, 9), 3, 3);
    p.setBrush(QColor(160, 170, 185));
    // The limit keeps the last line clear of the lower edge. For a card from 205 to 280 the lines
    // start at 229, 238, 247, 256 and 265; the next, at 274, fails the test.
    for (qreal y = r.top() + 24; y + 4 < r.bottom() - 6; y += 9) {
        const qreal w = (r.width() - 16) * ((static_cast<int>(y) % 3) ? 1.0 : 0.6);
        p.drawRect(QRectF(r.left() + 8, y, w, 3));
    }
}

void DrawLink(QPainter& p, QPointF from, QPointF to) {
    QPainterPath path(from);
    const qreal mid = (from.y() + to.y()) / 2;
    // Both control points lie at half height, straight below the start and straight above the end,
    // so the curve leaves and arrives vertically.
    path.cubicTo(QPointF(from.x(), mid), QPointF(to.x(), mid), to);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 200, 60), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 60));
    p.drawEllipse(to, 5, 5);
}

} // namespace

QPixmap AboutPicture() {
    QPixmap picture(PictureWidth, PictureHeight);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, PictureHeight);
    sky.setColorAt(0.0, QColor(18, 38, 78));
    sky.setColorAt(0.45, QColor(30, 90, 130));
    sky.setColorAt(1.0, QColor(120, 180, 190));
    // A new QPixmap has undefined contents; filling the whole rectangle first gives every pixel a
    // value before the shapes go on top.
    p.fillRect(picture.rect(), sky);

    // The name, which slides out of sight at the top.
    QFont name(QStringLiteral("Liberation Sans"));
    name.setPixelSize(96);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(0, 20, PictureWidth, 110), Qt::AlignCenter, QStringLiteral("TAVO"));
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(20);
    p.setFont(small);
    p.setPen(QColor(255, 200, 60));
    p.drawText(QRect(0, 130, PictureWidth, 30), Qt::AlignCenter,
               ToQString("ipertesti da scrivere e da leggere"));

    // Pages joined by links: what the program makes.
    const QRectF cover(170, 205, 115, 75), left(40, 300, 105, 70), right(310, 300, 105, 70),
        below(175, 335, 105, 60);
    // Links are drawn before the cards, so the cards cover the lower half of the dots that mark
    // the link ends.
    DrawLink(p, QPointF(cover.center().x() - 30, cover.bottom()),
             QPointF(left.center().x(), left.top()));
    DrawLink(p, QPointF(cover.center().x() + 30, cover.bottom()),
             QPointF(right.center().x(), right.top()));
    DrawLink(p, QPointF(cover.center().x(), cover.bottom()),
             QPointF(below.center().x(), below.top()));
    DrawCard(p, cover, QColor(200, 60, 60));
    DrawCard(p, left, QColor(60, 140, 80));
    DrawCard(p, right, QColor(60, 100, 190));
    DrawCard(p, below, QColor(190, 120, 40));

    QFont version(QStringLiteral("Liberation Sans"));
    version.setPixelSize(14);
    version.setBold(true);
    p.setFont(version);
    p.setPen(QColor(255, 255, 255));
    // Placed to stay visible after the slide: at the end offset of -195 this band shows at 210 to
    // 234, just above the notes, which begin at 240.
    p.drawText(QRect(0, 405, PictureWidth - 14, 24), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("2.04"));
    return picture;
}

TfAbout::TfAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("TfAbout");
    setWindowTitle(ToQString("TAVO 2.04"));
    setFixedSize(PictureWidth, ClientHeight);

    // The panel and the picture let clicks through to the window, which closes.
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(0, 0, PictureWidth, ClientHeight);
    Panel1->setAttribute(Qt::WA_TransparentForMouseEvents);
    SpeedButton1 = new QLabel(Panel1);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setPixmap(AboutPicture());
    // The label keeps the picture's full height of 570 inside a panel 375 high, and the panel
    // clips it. Sliding is therefore just a move of the label.
    SpeedButton1->setGeometry(0, 0, PictureWidth, PictureHeight);
    SpeedButton1->setAttribute(Qt::WA_TransparentForMouseEvents);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTextInteractionFlags(Qt::NoTextInteraction);
    UseButtonFace(*Memo1);
    Memo1->setPlainText(ToQString(AboutText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Centred lines.
    QTextOption centred = Memo1->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    Memo1->document()->setDefaultTextOption(centred);
    Memo1->setGeometry(30, ClientHeight - 135, PictureWidth - 60, 125);
    // A text edit receives mouse events on its viewport, not on the widget itself, so the filter
    // has to sit there.
    Memo1->viewport()->installEventFilter(this);
    Memo1->viewport()->setCursor(Qt::ArrowCursor);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TfAbout::Timer1Timer);
    // Comes last because it moves SpeedButton1 and starts Timer1, which must both exist.
    FormCreate();
}

void TfAbout::FormCreate() {
    PictureTop = -5;
    SpeedButton1->move(0, PictureTop);
    Timer1->start();
}

void TfAbout::Timer1Timer() {
    // Ticks 100 ms apart take the top from -5 to -195 in 19 steps of 10; the twentieth tick finds
    // -195 and stops the timer without moving anything.
    if (PictureTop < -194) {
        Timer1->stop();
        return;
    }
    PictureTop = static_cast<int16_t>(PictureTop - 10);
    SpeedButton1->move(0, PictureTop);
}

void TfAbout::BChiudiClick() { accept(); }

void TfAbout::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) BChiudiClick();
    else QDialog::mouseReleaseEvent(event);
}

bool TfAbout::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested before the cast, which is valid only for mouse events. Returning
    // true consumes the release once it has closed the box.
    if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        BChiudiClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tavo
