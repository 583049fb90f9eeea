// The editor as an installation leaves it: the real program and its modules installed
// from a disk into the work folder, started on a document whose first page plays a
// sound, loads the player module from beside itself, and the print module only when it
// prints.
#include "installer/InstallProcedure.h"

#include "document/KvxFile.h"
#include "document/NormalizeMarkup.h"
#include "document/ObjectStore.h"

#include "InstallDoubles.h"
#include "InstallEnvironment.h"
#include "MediaFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tavo {
namespace {

using namespace tavo::test;
namespace fs = std::filesystem;

// A one-page document whose page holds a sound clip that plays by itself.
void WriteClipDocument(const fs::path& document, const fs::path& wave) {
    ASSERT_TRUE(ObjectStore.AllocateArrays());
    ResetDocument();
    const int32_t page = AllocObjectSlot(testoHtml);
    ObjectStore.Page(page).Status = 0;
    ObjectStore.Page(page).Title.assign("Suono");
    const int32_t file = AllocObjectSlot(genLink);
    ObjectStore.GenLink(file).Status = 0;
    ObjectStore.GenLink(file).SetSourcePath(wave.string());
    const int32_t clip = AllocObjectSlot(multiMedia);
    ObjectStore.Multimedia(clip).Subtype = 1;
    ObjectStore.Multimedia(clip).RepeatCount = 1;
    ObjectStore.Multimedia(clip).MediaFile = file;
    std::string markup = "Ascolta " + MakeObjectTag(MakeObjectRef(multiMedia, uint32_t(clip)));
    std::string text = NormalizeMarkup(markup, true, false);
    text.push_back('\0');
    ObjectStore.Page(page).SetStoredText(text);
    ASSERT_TRUE(SaveDocument(document.string()));
    ResetDocument();
}

// Whether the process maps `file`.
bool Maps(pid_t pid, const std::string& file) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.size() >= file.size() &&
            line.compare(line.size() - file.size(), file.size(), file) == 0)
            return true;
    return false;
}

TEST(InstalledProgram, FindsItsPlayerModuleBesideIt) {
    InstallEnvironment env;
    const fs::path disk = env.root / "disk1";
    const std::string lavoro = (env.root / "kvx").string() + "/";
    fs::create_directories(disk);
    std::ofstream(disk / "setup.lst", std::ios::binary)
        << "[Disco1]\r\nfile0=tavoedit\r\nfile1=tavo_media.so\r\nfile2=tavo_print.so\r\n"
           "file3=.\r\n";
    for (const char* file : {"tavoedit", "tavo_media.so", "tavo_print.so"})
        fs::copy_file(fs::path(TAVO_BINARY_DIR) / file, disk / file);
    WizardValues values;
    values.RGinst = InstallSource::Disk;
    values.SourceFolder = disk.string() + "/";
    values.Elavoro = lavoro;
    ScriptedPrompts prompts;
    RecordingPlatform platform;
    const InstallOutcome out = RunInstallation(values, prompts, platform);
    ASSERT_EQ(out.end, InstallEnd::Installed) << ::testing::PrintToString(prompts.shown);
    // Files new to the work folder are written in capitals, the program among them.
    ASSERT_EQ(out.launch.program, lavoro + "TAVOEDIT");
    ASSERT_TRUE(fs::exists(lavoro + "TAVO_MEDIA.SO"));
    ASSERT_TRUE(fs::exists(lavoro + "TAVO_PRINT.SO"));

    const fs::path document = env.root / "suono.kvx";
    const fs::path wave = env.root / "suono.wav";
    WriteWaveTone(wave.string(), 200);
    WriteClipDocument(document, wave);

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(out.launch.program.c_str(), out.launch.program.c_str(), document.c_str(), nullptr);
        _exit(127);
    }
    bool loaded = false;
    bool ended = false;
    bool printing = false;
    for (int i = 0; i < 200 && !loaded && !ended; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        loaded = Maps(pid, lavoro + "TAVO_MEDIA.SO");
        printing = Maps(pid, lavoro + "TAVO_PRINT.SO") || Maps(pid, "/libQt6PrintSupport.so");
        ended = waitpid(pid, nullptr, WNOHANG) == pid;
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_TRUE(loaded) << "the installed program did not load the module beside it";
    EXPECT_FALSE(printing) << "printing was loaded by a program that prints nothing";
}

} // namespace
} // namespace tavo
