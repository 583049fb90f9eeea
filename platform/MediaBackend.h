// What a media clip asks of the player module: whether the machine has a sound output,
// and one clip's playing.
//
// The player is a module of its own (tavo_media.so, beside the program), loaded by the
// first clip that is opened: the multimedia libraries it needs are many, and linked to
// the program they would be loaded at every start. The module answers with
// `MediaBackendEntry`, a function that gives its backend.
#pragma once

#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace tavo {

class MediaPlayback {
public:
    virtual ~MediaPlayback() = default;
    // False when the file cannot be played.
    virtual bool Ready() const = 0;
    // Whether a film shows in the display panel it was given.
    virtual bool ShowsVideo() const = 0;
    // Where the film shows inside the display panel.
    virtual void SetDisplayRect(const QRect& rect) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Rewind() = 0;
};

// What the player tells the clip, from the event loop.
struct MediaEvents {
    std::function<void()> ended;  // played to its end
    std::function<void()> failed; // it could not go on
};

class MediaBackend {
public:
    virtual ~MediaBackend() = default;
    virtual bool HasSoundOutput() = 0;
    // A player for `file`; `display`, when given, is the panel a film shows in.
    virtual std::unique_ptr<MediaPlayback> Open(const QString& file, QWidget* display,
                                                MediaEvents events) = 0;
};

// The module's file, looked for beside the program in any case of its letters.
inline constexpr const char* MediaModuleFile = "tavo_media.so";
// The name of the module's one function: it gives the backend, which lives as long as
// the program.
inline constexpr const char* MediaBackendEntry = "TavoMediaBackend";

} // namespace tavo
