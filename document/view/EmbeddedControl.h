// The widget a form element or a clip shows while its page is on screen, kept in
// its record's control field.
//
// Embedded widgets are children of the editor's paint box, so they are placed in
// page coordinates and scroll with the page.
#pragma once

#include "document/ObjectHandles.h"
#include "document/ObjectRef.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

// What the clip handlers need of a media player.
class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Rewind() = 0;
    // Whether the player reports the end of the clip (looping clips).
    virtual void SetNotify(bool on) = 0;
};

class EmbeddedControl : public ObjectControl {
public:
    // `player`, when given, is a QObject that is also a MediaPlayer; it may be freed before
    // the control, after which the control has none.
    explicit EmbeddedControl(QWidget* widget, QObject* player = nullptr)
        : widget_(widget), player_(player) {}
    ~EmbeddedControl() override {
        if (widget_) widget_->deleteLater();
    }
    QWidget* Widget() const { return widget_; }
    MediaPlayer* Player() const { return dynamic_cast<MediaPlayer*>(player_.data()); }

    int Width() const override { return widget_ ? widget_->width() : 0; }
    int Height() const override { return widget_ ? widget_->height() : 0; }
    void SetWidth(int width) override {
        if (widget_) widget_->resize(width, widget_->height());
    }

private:
    QPointer<QWidget> widget_;
    QPointer<QObject> player_;
};

// The control of a field that offers choices: the list or combo box shown, or the radio
// buttons or check boxes of a group, beside the values they send, value i for option i.
class OptionFieldPanel : public QWidget {
public:
    explicit OptionFieldPanel(QWidget* parent) : QWidget(parent) {}
    QWidget* Choice = nullptr; // the list or combo box; none in a group of buttons
    std::vector<std::string> Values;
};

// The widget of the element `ref` names, when its record has one.
QWidget* ControlWidget(ObjectRef ref);

// The object a widget stands for, kept in its "Tag" property; 0 when none.
ObjectRef ControlTag(const QObject* widget);
void SetControlTag(QObject* widget, ObjectRef ref);

} // namespace tavo
