// A media clip of a page: sound (WAV) and films (AVI, MOV) played through the player
// module (`MediaBackend`), MIDI files rendered to sound first with FluidSynth and the
// General MIDI sound font. Where the module cannot be loaded no clip opens.
//
// Where the machine has no sound output a sound clip still runs for its length in silence,
// so that its end is reported and a looping clip counts its repetitions as it would.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>

class QTemporaryDir;
class QWidget;

namespace tavo {

class MediaBackend;
class MediaPlayback;

// Renders a standard MIDI file into a WAV file with the sound font; false when either
// cannot be read or nothing was written.
bool RenderMidiToWave(const std::string& midiPath, const std::string& wavePath,
                      const std::string& soundFont);
// The General MIDI sound font the clips are rendered with (Debian's fluid-soundfont-gm).
std::string DefaultSoundFont();
// The player module in `folder` (its file name in any case); null when it cannot be loaded.
MediaBackend* LoadMediaBackend(const std::filesystem::path& folder);
// The player module beside the program, loaded on the first call; null when it cannot
// be loaded.
MediaBackend* ProgramMediaBackend();

class MediaClip : public QObject {
    Q_OBJECT
public:
    // `display` is the panel a film shows in; `midi` clips are rendered before they play.
    MediaClip(const std::string& path, bool midi, QWidget* display, QObject* parent = nullptr);
    ~MediaClip() override;

    // Opens the clip; false when it cannot be played.
    bool Open();
    bool CanShowVideo() const { return video_; }
    // Where a film shows inside the display panel.
    void SetDisplayRect(const QRect& rect);

    void Play();
    void Stop();
    void Rewind();
    // Whether the end of the clip is reported (Notify).
    void SetNotify(bool on) { notify_ = on; }
    bool Playing() const { return playing_; }

signals:
    // The clip played to its end (only while notification is on).
    void Notify();

private:
    void Ended();

    std::string path_;
    bool midi_;
    QWidget* display_;
    bool notify_ = false;
    bool playing_ = false;
    bool video_ = false;
    // Without a sound output: the clip's length, run on a timer.
    bool silent_ = false;
    qint64 lengthMs_ = 0;
    qint64 playedMs_ = 0;
    QElapsedTimer clock_;
    QTimer silentEnd_;
    std::unique_ptr<QTemporaryDir> rendered_;
    std::unique_ptr<MediaPlayback> playback_;
};

} // namespace tavo
