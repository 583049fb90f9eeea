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
    explicit EmbeddedControl(QWidget* widget, MediaPlayer* player = nullptr)
        : widget_(widget), player_(player) {}
    ~EmbeddedControl() override {
        if (widget_) widget_->deleteLater();
    }
    QWidget* Widget() const { return widget_; }
    MediaPlayer* Player() const { return player_; }

private:
    QPointer<QWidget> widget_;
    MediaPlayer* player_;
};

// The widget of the element `ref` names, when its record has one.
QWidget* ControlWidget(ObjectRef ref);

// The object a widget stands for, kept in its "Tag" property; 0 when none.
ObjectRef ControlTag(const QObject* widget);
void SetControlTag(QObject* widget, ObjectRef ref);

} // namespace tavo
