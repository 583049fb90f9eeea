// Owned folders, instance folders and their locks.
#include "platform/core/InstanceFolders.h"

#include "platform/core/Paths.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace tavo {

namespace fs = std::filesystem;

namespace {

fs::path LocalFolder(const std::string& folder) {
    fs::path dir = fs::path(ToLocalPath(folder)).lexically_normal();
    if (dir.filename().empty()) dir = dir.parent_path(); // a trailing separator
    return dir;
}

bool IsRealFolder(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(dir, ec));
}

bool HasMark(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(dir / OwnedFolderMark, ec));
}

int OpenMark(const fs::path& dir, int flags) {
    return ::open((dir / OwnedFolderMark).c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// The descriptor still names the mark in the folder (it was not removed and made again).
bool StillTheMark(int fd, const fs::path& dir) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat((dir / OwnedFolderMark).c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The marks this instance holds locked, one a folder.
struct HeldMark {
    fs::path dir;
    int fd;
};
std::vector<HeldMark>& Held() {
    static std::vector<HeldMark> held;
    return held;
}

void Release(const fs::path& dir) {
    auto& held = Held();
    for (auto it = held.begin(); it != held.end(); ++it)
        if (it->dir == dir) {
            ::close(it->fd);
            held.erase(it);
            return;
        }
}

// Everything but converted copies and the mark goes; then, when nothing was kept, the mark
// and the folder too. True when something was kept.
bool EmptyKeepingCopies(const fs::path& dir) {
    std::error_code ec;
    bool kept = false;
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == OwnedFolderMark) continue;
        std::error_code st;
        if (IsConvertedCopyName(name) && fs::is_regular_file(it->symlink_status(st))) {
            kept = true;
            continue;
        }
        doomed.push_back(it->path());
    }
    for (const fs::path& p : doomed) fs::remove_all(p, ec); // links are removed, never followed
    if (!kept) {
        fs::remove(dir / OwnedFolderMark, ec);
        fs::remove(dir, ec);
    }
    return kept;
}

bool LockWithPatience(int fd) {
    // A starting instance holds a dead instance's lock only while it empties the folder.
    for (int i = 0; i < 200; ++i) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool ProcessRuns(unsigned long pid) {
    if (pid == 0 || pid > 0x7FFFFFFF) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

bool MakeOwnedFolder(const std::string& folder) {
    const fs::path dir = LocalFolder(folder);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(dir, ec))) return IsRealFolder(dir) && HasMark(dir);
    fs::create_directories(dir, ec);
    if (!IsRealFolder(dir)) return false;
    int fd = OpenMark(dir, O_WRONLY | O_CREAT);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool IsOwnedFolder(const std::string& folder) {
    const fs::path dir = LocalFolder(folder);
    return IsRealFolder(dir) && HasMark(dir);
}

void ReleaseOwnedFolder(const std::string& folder) {
    const fs::path dir = LocalFolder(folder);
    if (!IsOwnedFolder(folder)) return;
    std::error_code ec;
    fs::remove(dir / OwnedFolderMark, ec);
    fs::remove(dir, ec); // fails, and is ignored, when something is left in it
}

bool IsInstanceFolderName(std::string_view name) {
    if (name.size() != 8) return false;
    for (char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

bool ClaimInstanceFolder(const std::string& folder) {
    const fs::path dir = LocalFolder(folder);
    std::error_code ec;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!fs::exists(fs::symlink_status(dir, ec))) fs::create_directories(dir, ec);
        if (!IsRealFolder(dir)) return false;
        for (const HeldMark& h : Held())
            if (h.dir == dir && StillTheMark(h.fd, dir)) return true;
        Release(dir);
        int fd = OpenMark(dir, O_RDWR | O_CREAT);
        if (fd < 0) return IsRealFolder(dir);
        if (!LockWithPatience(fd)) {
            ::close(fd);
            return true; // usable all the same; only a later start cannot tell it is in use
        }
        // Emptied by another start while this one waited: made again on the next round.
        if (StillTheMark(fd, dir) && IsRealFolder(dir)) {
            Held().push_back({dir, fd});
            return true;
        }
        ::close(fd);
    }
    return IsRealFolder(dir);
}

void EmptyInstanceFolder(const std::string& folder) {
    const fs::path dir = LocalFolder(folder);
    if (!IsRealFolder(dir)) return;
    if (!EmptyKeepingCopies(dir)) Release(dir);
}

void RemoveStaleInstanceFolders(const std::string& workFolder, std::string_view ownId) {
    if (!IsAbsoluteWorkFolder(workFolder)) return;
    const fs::path work = LocalFolder(workFolder);
    std::error_code ec;
    std::vector<fs::path> candidates;
    for (fs::directory_iterator it(work, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code st;
        if (IsInstanceFolderName(name) && name != ownId && fs::is_directory(it->symlink_status(st)))
            candidates.push_back(it->path());
    }
    for (const fs::path& dir : candidates) {
        int fd = OpenMark(dir, O_RDWR);
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) EmptyKeepingCopies(dir);
            ::close(fd);
        } else if (errno == ENOENT &&
                   !ProcessRuns(std::strtoul(dir.filename().c_str(), nullptr, 16))) {
            // Made before its mark, or by a program without marks: its id tells.
            EmptyKeepingCopies(dir);
        }
    }
}

bool IsConvertedCopyName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (lower == "tmp.kvx") return true;
    if (lower.size() < 9 || lower.compare(0, 4, "tmp.") != 0 ||
        lower.compare(lower.size() - 4, 4, ".kvx") != 0)
        return false;
    std::string_view digits = std::string_view(lower).substr(4, lower.size() - 8);
    if (digits.empty() || digits[0] == '0') return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string ConvertedCopyPath(const std::string& folder) {
    std::error_code ec;
    std::string path = JoinPath(ToLocalPath(folder), "tmp.kvx");
    for (int n = 2; fs::exists(fs::symlink_status(path, ec)); ++n)
        path = JoinPath(ToLocalPath(folder), "tmp." + std::to_string(n) + ".kvx");
    return path;
}

} // namespace tavo
