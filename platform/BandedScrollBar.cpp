#include "platform/BandedScrollBar.h"

#include <QApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionComplex>

#include <algorithm>

namespace tavo {

namespace {

// The raster painter splits a fill of 96 rows or more among its thread pool.
constexpr int BandRows = 64;

// Each band is painted whole into a picture of its own rows, which bounds every fill
// the style makes (the style sets clips of its own, so a clip on the widget's painter
// would not). Fusion covers the bar with its groove's opaque gradient first, so the
// picture holds the same pixels the style leaves on the screen.
class BandedScrollBarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        if (control != CC_ScrollBar || !Bandable(option, painter))
            return QProxyStyle::drawComplexControl(control, option, painter, widget);
        const QRect all = option->rect;
        QImage band(all.width(), BandRows, QImage::Format_ARGB32_Premultiplied);
        for (int top = all.top(); top <= all.bottom(); top += BandRows) {
            band.fill(Qt::transparent);
            {
                QPainter bandPainter(&band);
                bandPainter.setRenderHints(painter->renderHints());
                bandPainter.translate(-all.left(), -top);
                QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
            }
            const int rows = std::min(BandRows, all.bottom() - top + 1);
            painter->drawImage(QPoint(all.left(), top), band, QRect(0, 0, all.width(), rows));
        }
    }

private:
    // A tall bar painted at its own pixels, with the groove that covers it.
    static bool Bandable(const QStyleOptionComplex* option, const QPainter* painter) {
        if (!painter || !painter->device() || option->rect.height() <= BandRows ||
            option->rect.width() <= 0 || !(option->subControls & SC_ScrollBarGroove))
            return false;
        return painter->deviceTransform().type() <= QTransform::TxTranslate &&
               painter->device()->devicePixelRatio() == 1.0 &&
               painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
               painter->opacity() == 1.0;
    }
};

QStyle* SharedBandedStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        QStyle* base = QStyleFactory::create(QStringLiteral("Fusion"));
        if (!base) return nullptr;
        style = new BandedScrollBarStyle(base);
        style->setParent(qApp);
    }
    return style;
}

} // namespace

void PaintInBands(QScrollBar* bar) {
    QStyle* app = QApplication::style();
    if (!bar || !app || app->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        return;
    if (QStyle* banded = SharedBandedStyle()) bar->setStyle(banded);
}

} // namespace tavo
