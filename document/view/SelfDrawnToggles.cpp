// Radio buttons and check boxes drawn by the program on a transparent background.
#include "document/view/SelfDrawnToggles.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

namespace tavo {

// Draws small radio buttons and check boxes and tracks their mouse state. The base class holds the
// caption and the checked and pressed flags, keeps the height equal to the font's and paints the
// text; the two subclasses supply Toggle, which changes the state, and PaintMark, which draws the
// symbol. A release inside the control toggles first and emits clicked last, so a listener already
// finds the new state.
SelfDrawnToggle::SelfDrawnToggle(QWidget* parent) : QWidget(parent) {
    // Nothing of the background is filled: the page shows through.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
}

// Repaints at once and does not emit clicked, so code can set the state without setting off the
// click handlers.
void SelfDrawnToggle::SetChecked(bool value) {
    checked_ = value;
    repaint();
}

void SelfDrawnToggle::SetCaption(const QString& caption) {
    if (caption != caption_) caption_ = caption;
    FitHeight();
    repaint();
}

// The control is as tall as its font's text.
void SelfDrawnToggle::FitHeight() {
    // Resizing only on a difference lets paintEvent call this each time without causing endless
    // resizes.
    const int textHeight = QFontMetrics(font()).height();
    if (height() != textHeight) resize(width(), textHeight);
}

void SelfDrawnToggle::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) FitHeight();
}

void SelfDrawnToggle::paintEvent(QPaintEvent*) {
    if (!parentWidget()) return;
    FitHeight();
    QPainter canvas(this);
    canvas.setFont(font());
    // Places the mark by the size of the font really in use: 16 pixels give row 4, 12 pixels give
    // row 2.
    const int top = std::abs(QFontInfo(font()).pixelSize()) / 2 - 4;
    PaintMark(canvas, top);
    canvas.setBrush(Qt::NoBrush);
    // Must follow PaintMark, which can leave the painter without a pen. The text starts at column
    // 14, clear of the mark, which ends at column 12.
    canvas.setPen(palette().color(QPalette::WindowText));
    canvas.drawText(14, QFontMetrics(font()).ascent(), Caption());
}

void SelfDrawnToggle::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    pressed_ = true;
    repaint();
}

void SelfDrawnToggle::mouseReleaseEvent(QMouseEvent* event) {
    // Cleared before Toggle, whose repaint would otherwise still show the pressed look.
    pressed_ = false;
    const QPoint p = event->position().toPoint();
    const bool inside = p.x() >= 0 && p.x() <= width() && p.y() >= 0 && p.y() <= height();
    if (inside) Toggle();
    repaint();
    QWidget::mouseReleaseEvent(event);
    // Sent even if a radio button was already checked; a release outside sends nothing.
    if (inside) emit clicked();
}

TRadioButtonT::TRadioButtonT(QWidget* parent) : SelfDrawnToggle(parent) {
    setObjectName("TRadioButtonT");
}

void TRadioButtonT::Toggle() {
    // A radio button never unchecks itself: its group does.
    if (!Checked()) SetChecked(true);
}

void TRadioButtonT::PaintMark(QPainter& canvas, int t) {
    const QPalette& pal = palette();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setBrush(Qt::NoBrush);
    // The upper-left half of the outline from the top right to the bottom left, then
    // the lower-right half: a sunken ring.
    canvas.setPen(pal.color(QPalette::Dark));
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock, so this runs
    // from 45 to 225 degrees.
    canvas.drawArc(QRect(0, t, 11, 11), 45 * 16, 180 * 16);
    canvas.setPen(Qt::black);
    canvas.drawArc(QRect(1, t + 1, 10, 10), 45 * 16, 180 * 16);
    canvas.setPen(pal.color(QPalette::Light));
    canvas.drawArc(QRect(0, t, 11, 11), 225 * 16, 180 * 16);
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(pal.color(QPalette::Button));
    canvas.drawEllipse(QRect(1, t + 1, 10, 10));
    // While pressed, the white disc is left out and the button colour shows instead.
    if (!Pressed()) {
        canvas.setBrush(Qt::white);
        canvas.drawEllipse(QRect(2, t + 2, 8, 8));
    }
    if (Checked()) {
        canvas.setBrush(Qt::black);
        canvas.drawEllipse(QRect(4, t + 4, 4, 4));
    }
    canvas.setBrush(pal.color(QPalette::Button));
}

TCheckBoxT::TCheckBoxT(QWidget* parent) : SelfDrawnToggle(parent) { setObjectName("TCheckBoxT"); }

void TCheckBoxT::Toggle() { SetChecked(!Checked()); }

void TCheckBoxT::PaintMark(QPainter& canvas, int t) {
    const QPalette& pal = palette();
    canvas.fillRect(QRect(1, t + 1, 11, 11), pal.color(QPalette::Button));
    if (!Pressed()) canvas.fillRect(QRect(2, t + 2, 9, 9), Qt::white);
    if (Checked()) {
        canvas.setPen(Qt::black);
        // Three strokes, each one row higher, make the tick three rows thick: with t at 4, its low
        // point is at row 13, then 12, then 11.
        for (int i = 0; i < 3; ++i) {
            const QPoint tick[] = {{3, t - i + 7}, {5, t + 12 - i - 3}, {10, t - i + 4}};
            canvas.drawPolyline(tick, 3);
        }
    }
    canvas.setPen(pal.color(QPalette::Dark));
    const QPoint shadow[] = {{0, t + 12}, {0, t}, {12, t}};
    canvas.drawPolyline(shadow, 3);
    canvas.setPen(pal.color(QPalette::Light));
    // Drawn after the dark edges, so the two shared corners end up light.
    const QPoint light[] = {{12, t}, {12, t + 12}, {0, t + 12}};
    canvas.drawPolyline(light, 3);
    canvas.setPen(Qt::black);
    const QPoint inner[] = {{1, t + 10}, {1, t + 1}, {11, t + 1}};
    canvas.drawPolyline(inner, 3);
}

} // namespace tavo
