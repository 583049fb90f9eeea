// A whole user's world for an installation test: the Windows-directory stand-in and the
// desktop's data and configuration folders inside one fresh folder, and the settings given
// back afterwards.
#pragma once

#include "document/ProgramSettings.h"

#include "EnvGuard.h"
#include "TempDir.h"

#include <filesystem>
#include <string>

namespace tavo::test {

class InstallEnvironment {
public:
    InstallEnvironment()
        : windir_("TAVO_WINDIR", (root / "windir").string()),
          data_("XDG_DATA_HOME", (root / "data").string()),
          config_("XDG_CONFIG_HOME", (root / "config").string()), saved_(ProgramSettings) {
        ProgramSettings = DefaultProgramSettings();
    }
    ~InstallEnvironment() { ProgramSettings = saved_; }

    std::filesystem::path windir() const { return root / "windir"; }
    std::filesystem::path dataHome() const { return root / "data"; }
    std::filesystem::path configHome() const { return root / "config"; }

    TempDir root; // declared first: the guards below point into it

private:
    EnvGuard windir_, data_, config_;
    TProgramSettings saved_;
};

} // namespace tavo::test
