// The Windows-directory stand-in.
#include "platform/core/WindowsDir.h"

#include "platform/core/TextCase.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace tavo {

namespace fs = std::filesystem;

namespace {

// An empty variable counts as unset. The pointer is into the environment, so the callers turn it
// into a path at once.
const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

} // namespace

fs::path HomeDirectory() {
    if (const char* h = Env("HOME")) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return fs::temp_directory_path();
}

fs::path UserConfigHome() {
    // A relative value is passed over, as it would make the folder depend on the current
    // directory.
    if (const char* x = Env("XDG_CONFIG_HOME"); x && fs::path(x).is_absolute()) return x;
    return HomeDirectory() / ".config";
}

fs::path WindowsDirectory() {
    if (const char* w = Env("TAVO_WINDIR")) return w;
    return UserConfigHome() / "tavo";
}

fs::path UserDataHome() {
    if (const char* x = Env("XDG_DATA_HOME"); x && fs::path(x).is_absolute()) return x;
    return HomeDirectory() / ".local" / "share";
}

fs::path FindFileNoCase(const fs::path& dir, std::string_view name) {
    fs::path exact = dir / std::string(name);
    std::error_code ec;
    if (fs::exists(exact, ec)) return exact;
    // Errors end the loop instead of throwing, so a missing folder also yields the name as given.
    // Of several entries that differ only in case, the first the system lists wins, and that order
    // is not fixed.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (EqualNoCaseCp1252(entry, name)) return it->path();
    }
    return exact;
}

fs::path WindowsFile(std::string_view name) { return FindFileNoCase(WindowsDirectory(), name); }

} // namespace tavo
