// The folder that stands in for the Windows directory, which holds tavoedit.ini
// (and the installer's win.ini), and the user's data folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace tavo {

// $TAVO_WINDIR if set and not empty, else $XDG_CONFIG_HOME/tavo, else ~/.config/tavo.
std::filesystem::path WindowsDirectory();
// $XDG_DATA_HOME if set and absolute, else ~/.local/share.
std::filesystem::path UserDataHome();
// $XDG_CONFIG_HOME if set and absolute, else ~/.config.
std::filesystem::path UserConfigHome();
// The user's home folder ($HOME, else the password database, else the temporary folder).
std::filesystem::path HomeDirectory();

// The entry of `dir` whose name equals `name` without regard to case (an exact match
// first); when there is none, dir / name, the name as given.
std::filesystem::path FindFileNoCase(const std::filesystem::path& dir, std::string_view name);
// FindFileNoCase in the Windows directory.
std::filesystem::path WindowsFile(std::string_view name);

} // namespace tavo
