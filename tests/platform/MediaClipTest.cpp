// Media clips played to their end: a WAV tone and a MIDI file rendered with the General MIDI
// sound font, on the machine's sound output or, without one, in silence for their length.
#include "platform/MediaClip.h"

#include "platform/MediaBackend.h"

#include "MediaFiles.h"
#include "TempDir.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavo {
namespace {

TEST(MediaClip, AWaveAndAMidiFilePlayToTheirEnd) {
    test::TempDir dir;
    const std::string wave = (dir / "tono.wav").string();
    const std::string midi = (dir / "nota.mid").string();
    test::WriteWaveTone(wave, 300);
    test::WriteMidiNote(midi);
    for (const auto& [path, isMidi] : {std::pair{wave, false}, std::pair{midi, true}}) {
        MediaClip clip(path, isMidi, nullptr);
        ASSERT_TRUE(clip.Open()) << path;
        EXPECT_FALSE(clip.CanShowVideo());
        clip.SetNotify(true);
        QSignalSpy ended(&clip, &MediaClip::Notify);
        clip.Play();
        EXPECT_TRUE(ended.wait(5000)) << path;
        EXPECT_EQ(ended.count(), 1) << path;
        EXPECT_FALSE(clip.Playing());
    }
}

TEST(MediaClip, MidiIsRenderedWithTheSoundFontAndBadFilesDoNotOpen) {
    test::TempDir dir;
    const std::string midi = (dir / "nota.mid").string();
    const std::string out = (dir / "nota.wav").string();
    test::WriteMidiNote(midi);
    ASSERT_TRUE(RenderMidiToWave(midi, out, DefaultSoundFont()));
    // Half a second of 44.1 kHz stereo 16-bit sound, and more for the note's release.
    EXPECT_GT(std::filesystem::file_size(out), 44100u * 4 / 2);

    std::ofstream(dir / "rotto.mid") << "non un file MIDI";
    for (const auto& [name, isMidi] :
         {std::pair{"rotto.mid", true}, std::pair{"manca.wav", false}}) {
        MediaClip clip((dir / name).string(), isMidi, nullptr);
        EXPECT_FALSE(clip.Open()) << name;
    }
}

// The player module is found beside the program whatever the case of its name (an
// installation from the disks writes it in capitals); without it nothing can play.
TEST(MediaClip, ThePlayerModuleIsFoundInItsFolderOrNotAtAll) {
    test::TempDir dir;
    EXPECT_EQ(LoadMediaBackend(dir.path()), nullptr);
    std::filesystem::copy_file(std::filesystem::path(TAVO_BINARY_DIR) / MediaModuleFile,
                               dir / "TAVO_MEDIA.SO");
    MediaBackend* media = LoadMediaBackend(dir.path());
    ASSERT_NE(media, nullptr);
    (void)media->HasSoundOutput();
    EXPECT_EQ(ProgramMediaBackend(), LoadMediaBackend(TAVO_BINARY_DIR "/tests"))
        << "the test program's module is the one beside it";
}

} // namespace
} // namespace tavo
