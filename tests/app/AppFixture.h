// A started program for widget tests: its own Windows directory and work folder,
// the start-up forms created and, if asked, the main window shown.
#pragma once

#include "app/StartupForms.h"
#include "app/TfPrinc.h"
#include "document/CommonServices.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"

#include "ScriptedMessageSink.h"
#include "TempDir.h"

#include <QLineEdit>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tavo::test {

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TAVO_WINDIR", dir.path().c_str(), 1);
        // The default work folder, where a setting falls back to it, stays in the test's folder.
        if (const char* data = std::getenv("XDG_DATA_HOME")) savedData = data;
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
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
    template <class T = QWidget> T* Find(const char* name) { return fPrinc->findChild<T*>(name); }

    TempDir dir;
    std::optional<std::string> savedData;
    std::string work;
    ScriptedMessageSink sink;
    std::vector<int> endCodes;
};

} // namespace tavo::test
