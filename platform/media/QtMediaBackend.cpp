// The player module: media clips played through Qt Multimedia.
#include "platform/MediaBackend.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <QVideoWidget>

namespace tavo {

namespace {

class QtPlayback final : public MediaPlayback {
public:
    // Without a display the clip is played for its sound alone, and no video widget is made.
    QtPlayback(const QString& file, QWidget* display, MediaEvents events) {
        player_.setAudioOutput(&audio_);
        if (display) {
            // The film's widget belongs to the panel it shows in.
            video_ = new QVideoWidget(display);
            showsVideo_ = true;
            player_.setVideoOutput(video_.data());
        }
        // The player is also the context object, so the connection ends with it. Either event may
        // be an empty function, hence the test before each call.
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_,
                         [ended = std::move(events.ended)](QMediaPlayer::MediaStatus s) {
                             if (s == QMediaPlayer::EndOfMedia && ended) ended();
                         });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                         [failed = std::move(events.failed)] {
                             if (failed) failed();
                         });
        // The source comes last, so that an error or a status change raised while loading already
        // finds its handler connected.
        player_.setSource(QUrl::fromLocalFile(file));
    }
    // Nothing is told to a clip that is going away.
    ~QtPlayback() override { QObject::disconnect(&player_, nullptr, nullptr, nullptr); }

    // Loading goes on after the constructor returns, so this can turn from true to false later.
    bool Ready() const override { return player_.error() == QMediaPlayer::NoError; }
    bool ShowsVideo() const override { return showsVideo_; }
    void SetDisplayRect(const QRect& rect) override {
        // Null for a clip without a display, and also once the panel has deleted the widget it
        // owns; showsVideo_ stays true in that second case.
        if (!video_) return;
        video_->setGeometry(rect);
        video_->show();
    }
    void Play() override { player_.play(); }
    void Pause() override { player_.pause(); }
    void Rewind() override { player_.setPosition(0); }

private:
    // The player goes before the output it plays on.
    QAudioOutput audio_;
    QMediaPlayer player_;
    QPointer<QVideoWidget> video_;
    bool showsVideo_ = false;
};

class QtBackend final : public MediaBackend {
public:
    // Asked afresh on each call, so a device plugged in later is noticed.
    bool HasSoundOutput() override { return !QMediaDevices::audioOutputs().isEmpty(); }
    std::unique_ptr<MediaPlayback> Open(const QString& file, QWidget* display,
                                        MediaEvents events) override {
        return std::make_unique<QtPlayback>(file, display, std::move(events));
    }
};

} // namespace

} // namespace tavo

// C linkage keeps the name unmangled and the visibility exports it, so the function can be looked
// up by its plain name.
extern "C" __attribute__((visibility("default"))) tavo::MediaBackend* TavoMediaBackend() {
    // One backend serves each call and belongs to the module: the caller must not delete it.
    static tavo::QtBackend backend;
    return &backend;
}
