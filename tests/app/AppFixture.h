// A started program for widget tests: its own Windows directory and work folder,
// the start-up forms created and, if asked, the main window shown.
#pragma once

#include "app/StartupForms.h"
#include "app/TfPrinc.h"
#include "document/CommonServices.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"
#include "platform/ContextHelp.h"

#include "ScriptedMessageSink.h"
#include "TempDir.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tavo::test {

// The program's help client is kept for the run: what a test changes in it goes back.
struct KeptHelpClient {
    ContextHelpClient& c = ProgramHelpClient();
    QString socketName = c.socketName;
    std::function<int64_t()> start = c.startReader;
    std::function<void(int64_t)> stop = c.stopReader;
    int wait = c.startWaitMs;
    ~KeptHelpClient() {
        c.socketName = socketName;
        c.startReader = start;
        c.stopReader = stop;
        c.startWaitMs = wait;
    }
};

// The sample hypertext's pages: the cover links to the next two, which link back, and to
// the last, which is in three frames showing the other three.
constexpr int CoverPage = 0;
constexpr int PicturePage = 1;
constexpr int TablePage = 2;
constexpr int FramesPage = 3;

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TAVO_WINDIR", dir.path().c_str(), 1);
        // The default work folder, where a setting falls back to it, stays in the test's folder.
        if (const char* data = std::getenv("XDG_DATA_HOME")) savedData = data;
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        // The reader's help socket lives in this test's own runtime folder.
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) savedRuntime = runtime;
        std::filesystem::create_directory(dir / "runtime");
        std::filesystem::permissions(dir / "runtime", std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
        work = (dir / "work").string() + "/";
        WriteIni("[Opzioni]\r\nLavoroPath=" + work + "\r\n");
        SetProgramEndHook([this](int code) { endCodes.push_back(code); });
    }
    void TearDown() override {
        DestroyStartupForms();
        SetProgramEndHook(nullptr);
        SetAllocationFailureHook(nullptr);
        if (ObjectStore.HasArrays()) ObjectStore.FreeArrays();
        unsetenv("TAVO_WINDIR");
        if (savedData) setenv("XDG_DATA_HOME", savedData->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        if (savedRuntime) setenv("XDG_RUNTIME_DIR", savedRuntime->c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
        // After the environment is back: the default work folder must not
        // name this test's folder, which goes with it.
        ProgramSettings = DefaultProgramSettings();
    }

    void WriteIni(const std::string& text) {
        std::ofstream(dir / "tavoedit.ini", std::ios::binary | std::ios::trunc) << text;
    }
    std::filesystem::path Ini() const { return dir / "tavoedit.ini"; }

    TfPrinc& Start(const QString& exe = "/usr/bin/tavoedit", const QStringList& args = {}) {
        CreateStartupForms(exe, args);
        fPrinc->show();
        return *fPrinc;
    }
    // The sample hypertext copied into the test's folder; its path.
    std::string CopySample() {
        const std::filesystem::path copy = dir / "sample.kvx";
        std::filesystem::copy_file(
            std::filesystem::path(TAVO_BINARY_DIR) / "samples" / "sample.kvx", copy);
        return copy.string();
    }
    // The editor started on `path`, its window 640 x 480 and active, the keys on its page.
    TfPrinc& OpenFocused(const std::string& path) {
        TfPrinc& w = Start("/usr/bin/tavoedit", {QString::fromStdString(path)});
        w.resize(640, 480);
        QTest::qWait(350);
        w.activateWindow();
        w.Edit1->setFocus();
        QTest::qWait(20);
        return w;
    }
    template <class T = QWidget> T* Find(const char* name) { return fPrinc->findChild<T*>(name); }

    TempDir dir;
    std::optional<std::string> savedData;
    std::optional<std::string> savedRuntime;
    std::string work;
    ScriptedMessageSink sink;
    std::vector<int> endCodes;
};

// Opens the menus of `path` from the menu bar with the mouse and clicks its last item.
inline void ChooseWithTheMouse(TfPrinc& w, const std::string& path) {
    std::vector<std::string> names;
    for (size_t from = 0, cut;; from = cut + 1) {
        cut = path.find('/', from);
        names.push_back(path.substr(from, cut - from));
        if (cut == std::string::npos) break;
    }
    QMenuBar* bar = w.menuBar();
    QMenu* menu = w.findChild<QMenu*>(QString::fromStdString(names[0]));
    ASSERT_TRUE(menu) << path;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) << path;
    for (size_t i = 1; i + 1 < names.size(); ++i) {
        QMenu* sub = w.findChild<QMenu*>(QString::fromStdString(names[i]));
        ASSERT_TRUE(sub) << path;
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(sub->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return sub->isVisible(); }, 2000)) << path;
        menu = sub;
    }
    QAction* item = w.findChild<QAction*>(QString::fromStdString(names.back()));
    ASSERT_TRUE(item) << path;
    ASSERT_TRUE(item->isVisible()) << path;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

} // namespace tavo::test
