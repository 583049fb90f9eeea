// Measuring the standard controls.
#include "platform/StandardControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace tavo {

namespace {

int16_t Short(int v) { return int16_t(std::clamp(v, 0, 0x7FFF)); }

// Made on the form so that they take its font and style, and gone afterwards.
template <class T> std::unique_ptr<T> Hidden(QWidget* form) {
    auto w = std::make_unique<T>(form);
    w->hide();
    return w;
}

} // namespace

TControlMetrics MeasureStandardControls(QWidget* form) {
    TControlMetrics m;
    auto combo = Hidden<QComboBox>(form);
    m.ComboHeight = Short(combo->sizeHint().height());
    m.ComboListHeight = Short(10 * m.ComboHeight);
    auto list = Hidden<QListWidget>(form);
    list->addItem(QStringLiteral("x"));
    m.ListItemHeight = Short(list->sizeHintForRow(0));
    auto edit = Hidden<QLineEdit>(form);
    m.EditHeight = Short(edit->sizeHint().height());
    m.CharWidth = Short(std::abs(QFontMetrics(edit->font()).height()) * 5 / 7);
    auto check = Hidden<QCheckBox>(form);
    m.CheckBoxHeight = Short(check->sizeHint().height());
    m.CheckBoxWidth = Short(check->sizeHint().width());
    auto radio = Hidden<QRadioButton>(form);
    m.RadioHeight = Short(radio->sizeHint().height());
    m.RadioWidth = Short(radio->sizeHint().width());
    // A player is a row of nine buttons: play, pause, stop, and the rest.
    auto button = Hidden<QToolButton>(form);
    m.PlayerHeight = Short(button->sizeHint().height());
    m.PlayerWidth = Short(9 * button->sizeHint().width());
    return m;
}

} // namespace tavo
