// Media clips through the player module; MIDI through FluidSynth.
#include "platform/MediaClip.h"

#include "platform/MediaBackend.h"
#include "platform/ProgramModule.h"
#include "platform/Text.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <fluidsynth.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <type_traits>
#include <vector>

namespace tavo {

namespace {

uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The length of a RIFF WAVE file's sound in milliseconds; 0 when it is not one.
qint64 WaveLengthMs(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> head(4096);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    const size_t n = size_t(in.gcount());
    if (n < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 ||
        std::memcmp(head.data() + 8, "WAVE", 4) != 0)
        return 0;
    uint32_t byteRate = 0;
    uint32_t dataSize = 0;
    for (size_t p = 12; p + 8 <= n;) {
        const uint32_t size = Le32(head.data() + p + 4);
        if (std::memcmp(head.data() + p, "fmt ", 4) == 0 && p + 20 <= n)
            byteRate = Le32(head.data() + p + 16);
        if (std::memcmp(head.data() + p, "data", 4) == 0) {
            dataSize = size;
            break;
        }
        p += 8 + size + (size & 1);
    }
    if (byteRate == 0) return 0;
    return qint64(dataSize) * 1000 / byteRate;
}

bool IsWave(const std::string& path) { return WaveLengthMs(path) > 0; }

// The synthesiser's library is loaded when the first MIDI clip is rendered: linked
// to the program it would be loaded, with the sound libraries it needs, at every start.
#define TAVO_FLUID_FUNCTIONS(X)                                                                    \
    X(fluid_is_midifile)                                                                           \
    X(new_fluid_settings)                                                                          \
    X(fluid_settings_setstr)                                                                       \
    X(fluid_settings_setint)                                                                       \
    X(new_fluid_synth)                                                                             \
    X(fluid_synth_sfload)                                                                          \
    X(new_fluid_player)                                                                            \
    X(fluid_player_add)                                                                            \
    X(new_fluid_file_renderer)                                                                     \
    X(fluid_player_play)                                                                           \
    X(fluid_player_get_status)                                                                     \
    X(fluid_file_renderer_process_block)                                                           \
    X(fluid_player_stop)                                                                           \
    X(fluid_player_join)                                                                           \
    X(delete_fluid_file_renderer)                                                                  \
    X(delete_fluid_player)                                                                         \
    X(delete_fluid_synth)                                                                          \
    X(delete_fluid_settings)

struct FluidSynth {
#define TAVO_FLUID_MEMBER(name) decltype(&::name) name = nullptr;
    TAVO_FLUID_FUNCTIONS(TAVO_FLUID_MEMBER)
#undef TAVO_FLUID_MEMBER
};

// The library's functions; null when it or one of them cannot be found.
const FluidSynth* Fluid() {
    static const FluidSynth* const loaded = []() -> const FluidSynth* {
        void* library = dlopen(TAVO_FLUIDSYNTH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        static FluidSynth f;
        bool found = true;
        auto find = [&](auto& function, const char* name) {
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            found = found && function;
        };
#define TAVO_FLUID_FIND(name) find(f.name, #name);
        TAVO_FLUID_FUNCTIONS(TAVO_FLUID_FIND)
#undef TAVO_FLUID_FIND
        return found ? &f : nullptr;
    }();
    return loaded;
}

} // namespace

MediaBackend* LoadMediaBackend(const std::filesystem::path& folder) {
    return ModuleObject<MediaBackend>(folder, MediaModuleFile, MediaBackendEntry);
}

MediaBackend* ProgramMediaBackend() {
    static MediaBackend* const loaded = LoadMediaBackend(ProgramFolder());
    return loaded;
}

std::string DefaultSoundFont() { return "/usr/share/sounds/sf2/FluidR3_GM.sf2"; }

bool RenderMidiToWave(const std::string& midiPath, const std::string& wavePath,
                      const std::string& soundFont) {
    const FluidSynth* fl = Fluid();
    if (!fl || !fl->fluid_is_midifile(midiPath.c_str())) return false;
    fluid_settings_t* settings = fl->new_fluid_settings();
    if (!settings) return false;
    fl->fluid_settings_setstr(settings, "audio.file.name", wavePath.c_str());
    fl->fluid_settings_setstr(settings, "audio.file.type", "wav");
    fl->fluid_settings_setstr(settings, "player.timing-source", "sample");
    fl->fluid_settings_setint(settings, "synth.lock-memory", 0);
    bool ok = false;
    fluid_synth_t* synth = fl->new_fluid_synth(settings);
    if (synth && fl->fluid_synth_sfload(synth, soundFont.c_str(), 1) != FLUID_FAILED) {
        fluid_player_t* player = fl->new_fluid_player(synth);
        if (player && fl->fluid_player_add(player, midiPath.c_str()) == FLUID_OK) {
            fluid_file_renderer_t* renderer = fl->new_fluid_file_renderer(synth);
            if (renderer) {
                fl->fluid_player_play(player);
                while (fl->fluid_player_get_status(player) == FLUID_PLAYER_PLAYING)
                    if (fl->fluid_file_renderer_process_block(renderer) != FLUID_OK) break;
                fl->fluid_player_stop(player);
                fl->fluid_player_join(player);
                fl->delete_fluid_file_renderer(renderer);
                ok = true;
            }
        }
        if (player) fl->delete_fluid_player(player);
    }
    if (synth) fl->delete_fluid_synth(synth);
    fl->delete_fluid_settings(settings);
    std::error_code ec;
    return ok && std::filesystem::file_size(wavePath, ec) > 44 && !ec;
}

MediaClip::MediaClip(const std::string& path, bool midi, QWidget* display, QObject* parent)
    : QObject(parent), path_(path), midi_(midi), display_(display) {
    silentEnd_.setSingleShot(true);
    connect(&silentEnd_, &QTimer::timeout, this, &MediaClip::Ended);
}

MediaClip::~MediaClip() = default;

bool MediaClip::Open() {
    std::string source = path_;
    if (!QFileInfo(PathToQString(source)).isReadable()) return false;
    if (midi_) {
        rendered_ = std::make_unique<QTemporaryDir>();
        if (!rendered_->isValid()) return false;
        source = PathFromQString(rendered_->filePath("clip.wav"));
        if (!RenderMidiToWave(path_, source, DefaultSoundFont())) return false;
    }
    const bool sound = midi_ || IsWave(source);
    lengthMs_ = sound ? WaveLengthMs(source) : 0;
    MediaBackend* media = ProgramMediaBackend();
    if (!media) return false;
    silent_ = sound && !media->HasSoundOutput();
    if (silent_) return true;

    MediaEvents events;
    events.ended = [this] { Ended(); };
    events.failed = [this] {
        if (playing_) Ended();
    };
    playback_ = media->Open(PathToQString(source), sound ? nullptr : display_, std::move(events));
    video_ = playback_->ShowsVideo();
    return playback_->Ready();
}

void MediaClip::SetDisplayRect(const QRect& rect) {
    if (playback_) playback_->SetDisplayRect(rect);
}

void MediaClip::Play() {
    playing_ = true;
    if (silent_) {
        clock_.start();
        silentEnd_.start(int(std::max<qint64>(lengthMs_ - playedMs_, 0)));
        return;
    }
    if (playback_) playback_->Play();
}

void MediaClip::Stop() {
    if (silent_) {
        if (silentEnd_.isActive()) playedMs_ += clock_.elapsed();
        silentEnd_.stop();
    } else if (playback_) {
        playback_->Pause();
    }
    playing_ = false;
}

void MediaClip::Rewind() {
    playedMs_ = 0;
    if (playback_) playback_->Rewind();
}

void MediaClip::Ended() {
    playing_ = false;
    playedMs_ = 0;
    if (notify_) emit Notify();
}

} // namespace tavo
