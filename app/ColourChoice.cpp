// Colours in the dialogs.
#include "app/ColourChoice.h"

#include <QAbstractButton>
#include <QColorDialog>

namespace tavo {

namespace {
constexpr const char* ColourProperty = "colourRef";
}

// Red sits in the lowest byte, so 0x0000FF gives red 255 with green and blue 0. Bits above the low
// 24 are dropped.
QColor ToQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

ColorRef ToColorRef(const QColor& c) {
    return static_cast<ColorRef>(c.red()) | static_cast<ColorRef>(c.green()) << 8 |
           static_cast<ColorRef>(c.blue()) << 16;
}

std::optional<ColorRef> RunColorDialog(QWidget* parent, ColorRef initial, const char* name) {
    QColorDialog dialog(ToQColor(initial), parent);
    dialog.setObjectName(name);
    // The same dialog on every desktop, in the program's language.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Cancelling gives nothing rather than a colour, because 0 is a real choice: black.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return ToColorRef(dialog.selectedColor());
}

void ShowBulletColour(QAbstractButton* button, ColorRef colour) {
    // The colour is kept as a number beside the style sheet, so ButtonColour reads it back without
    // parsing the style text. Both Show functions must go on writing this same property.
    button->setProperty(ColourProperty, static_cast<qulonglong>(colour));
    button->setText(QString(QChar(0x25CF)));
    button->setStyleSheet(QString("color: %1; font-size: 20px;").arg(ToQColor(colour).name()));
}

void ShowSwatchColour(QAbstractButton* button, ColorRef colour) {
    button->setProperty(ColourProperty, static_cast<qulonglong>(colour));
    button->setStyleSheet(
        QString("background-color: %1; border: 1px solid black;").arg(ToQColor(colour).name()));
}

ColorRef ButtonColour(const QAbstractButton* button) {
    // A button that was never given a colour has no such property, and the empty value converts to
    // 0, black.
    return static_cast<ColorRef>(button->property(ColourProperty).toULongLong());
}

} // namespace tavo
