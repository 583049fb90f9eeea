// An internet install from lighttpd through the server dialogue, registered on the desktop:
// the list with a sub-folder line, a file the server lacks, the entries and the default.
#include "installer/DesktopInstallPlatform.h"
#include "installer/InstallProcedure.h"

#include "document/Messages.h"
#include "net/ServerDialogue.h"
#include "platform/core/ProfileFile.h"

#include "FakeDialogueWindow.h"
#include "InstallDoubles.h"
#include "InstallEnvironment.h"
#include "LighttpdServer.h"
#include "Loopback.h"
#include "ManualReactor.h"
#include "ScriptedMessageSink.h"
#include "Tools.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tavo {
namespace {

using namespace tavo::test;
namespace fs = std::filesystem;

TEST(InternetInstall, FromTheServerOntoTheDesktop) {
    InstallEnvironment env;
    // xdg-mime chooses its way of looking up defaults by this variable. Unset, the answer at the
    // end does not depend on the desktop session that runs the test.
    EnvGuard desktop("XDG_CURRENT_DESKTOP");
    unsetenv("XDG_CURRENT_DESKTOP");
    ScriptedMessageSink boxes; // the server dialogue's own boxes
    LighttpdServer server;
    // The first line is the version text and the others name files. docs\Guida.kvx is served as
    // plain Guida.kvx in the install folder, yet lands in DOCS/GUIDA.KVX. No file is served for
    // manca.kvx, so its fetch fails.
    server.AddFile("tavo/install/lista",
                   "TAVOedit 2.1\r\ntavoedit\r\ndocs\\Guida.kvx\r\nselfhelp.kvx\r\nmanca.kvx\r\n");
    server.AddFile("tavo/install/tavoedit", std::string(100000, 'E'));
    server.AddFile("tavo/install/Guida.kvx", "guide");
    server.AddFile("tavo/install/selfhelp.kvx", "help");

    ManualReactor reactor;
    FakeDialogueWindow window(reactor);
    ServerDialogue dialogue(reactor, window);
    DesktopInstallPlatform platform(dialogue, {env.dataHome(), env.configHome()});
    ScriptedPrompts prompts;
    prompts.answers = {IDYES}; // go on without manca.kvx

    // The slash at the end matters: names are appended to this string directly, as in lavoro +
    // "TAVOEDIT".
    const std::string lavoro = (env.root / "kvx").string() + "/";
    fs::create_directories(lavoro);
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the installation starts.
    std::ofstream(lavoro + "MANCA.KVX") << "kept as it was";
    // Answers are taken from the front, and the question about the folder comes before the one
    // about the failed file.
    prompts.answers.push_front(IDYES); // the work folder exists
    WizardValues values;
    values.RGinst = InstallSource::Internet;
    values.Elavoro = lavoro;
    values.EInstServer = "127.0.0.1";
    values.SEInstPorta = server.port();
    values.EInstPath = "/tavo/install";

    InstallOutcome out = RunInstallation(values, prompts, platform);
    ASSERT_EQ(out.end, InstallEnd::Installed) << ::testing::PrintToString(prompts.shown);
    // Asserted before shown[1] is read: entry 0 is the folder question, entry 1 the failed file.
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[1], "ask: Sono stati rilevati dei problemi nell'\r\ninstallazione di "
                                "/tavo/install/manca.kvx\r\nPotrebbe essere possibile proseguire."
                                "\r\nVuoi continuare?");
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();
    EXPECT_EQ(prompts.versionText, "TAVOedit 2.1");

    // The files, the sub-folder in upper case, the failed one as it was and nothing else.
    EXPECT_TRUE(FileBytes(lavoro + "TAVOEDIT") == std::string(100000, 'E'));
    EXPECT_EQ(FileBytes(lavoro + "DOCS/GUIDA.KVX"), "guide");
    EXPECT_EQ(FileBytes(lavoro + "MANCA.KVX"), "kept as it was");
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(lavoro)) names.push_back(e.path().filename().string());
    // Directory order is unspecified, hence the sort. It goes by bytes, so lower-case tavord comes
    // last. The list does not name tavord; the installation adds it beside TAVOEDIT.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DOCS", "MANCA.KVX", "SELFHELP.KVX", "TAVOEDIT",
                                               "tavord"}));

    // The desktop: the group's entries pass the validator, documents open with the editor.
    const DesktopFolders folders{env.dataHome(), env.configHome()};
    DesktopProgramGroup group(folders, "");
    // manca.kvx is in this list too: a failed download does not cost the file its entry in the
    // group.
    std::vector<fs::path> entries = {group.ItemEntry("TAVO", "TAVO"),
                                     group.ItemEntry("TAVO", "TAVOrd"),
                                     group.ItemEntry("TAVO", "manca.kvx"),
                                     group.ItemEntry("TAVO", "selfhelp.kvx"),
                                     group.GroupDirectory("TAVO"),
                                     env.dataHome() / "applications" / "tavo-tavoedit.desktop"};
    for (const fs::path& e : entries) {
        ASSERT_TRUE(fs::exists(e)) << e;
        // The tool's output goes to a file so that a failed check can show what the validator
        // said.
        fs::path report = env.root / "report.txt";
        EXPECT_EQ(RunTool({"desktop-file-validate", e.string()}, "", report.string()), 0)
            << e << "\n"
            << FileBytes(report);
    }
    fs::path answer = env.root / "default.txt";
    ASSERT_EQ(RunTool({"xdg-mime", "query", "default", "application/x-kvx"}, "", answer.string()),
              0);
    // The tool prints the entry's file name and a line feed.
    EXPECT_EQ(FileBytes(answer), "tavo-tavoedit.desktop\n");
    // The "?" fallback tells a missing key from an empty one.
    EXPECT_EQ(ProfileFile(env.windir() / "win.ini").ReadString("Extensions", "kvx", "?"),
              lavoro + "TAVOEDIT ^.kvx");
}

} // namespace
} // namespace tavo
