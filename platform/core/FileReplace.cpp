// Replacing a file through a locked temporary file and a rename.
#include "platform/core/FileReplace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

namespace tavo {

namespace fs = std::filesystem;

namespace {

// The file a path names once its links are followed; a link to nothing names the file it
// would create.
fs::path FollowLinks(fs::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
        fs::path to = fs::read_symlink(path, ec);
        if (ec) return path;
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return path;
}

mode_t CreationMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool SameFile(int fd, const fs::path& path) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Temporary files of earlier saves whose writer is gone: nobody holds their lock.
void RemoveStaleTemps(const fs::path& folder, const std::string& fileName) {
    std::error_code ec;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code st;
        if (IsReplacementTempFor(it->path().filename().string(), fileName) &&
            fs::is_regular_file(it->symlink_status(st)))
            stale.push_back(it->path());
    }
    for (const fs::path& p : stale) {
        int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, p)) ::unlink(p.c_str());
        ::close(fd);
    }
}

// A new temporary file beside the target, locked; -1 when none can be made.
int CreateTemp(const fs::path& target, fs::path& temp) {
    std::random_device rd;
    for (int attempt = 0; attempt < 20; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08X.tmp", static_cast<unsigned>(rd()));
        temp = target;
        temp += suffix;
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // Another save may have taken it for stale between its making and its lock.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, temp)) return fd;
        ::close(fd);
    }
    return -1;
}

void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool IsReplacementTempFor(const std::string& name, const std::string& fileName) {
    const size_t n = fileName.size();
    if (fileName.empty() || name.size() != n + 13 || name.compare(0, n, fileName) != 0 ||
        name[n] != '.' || name.compare(n + 9, 4, ".tmp") != 0)
        return false;
    for (size_t i = n + 1; i < n + 9; ++i) {
        char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

ReplaceOutcome ReplaceFileWhole(const std::string& path,
                                std::span<const std::span<const uint8_t>> parts) {
    const fs::path target = FollowLinks(fs::path(path));
    const fs::path folder = target.parent_path();

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode)) return ReplaceOutcome::Failed;
        // The read-only attribute of old: no write permission for anyone is refused to the
        // superuser too, whom access() lets through.
        if (::access(target.c_str(), W_OK) != 0 || (old.st_mode & 0222) == 0)
            return ReplaceOutcome::ReadOnly;
    }

    RemoveStaleTemps(folder.empty() ? fs::path(".") : folder, target.filename().string());
    fs::path temp;
    int fd = CreateTemp(target, temp);
    if (fd < 0) return ReplaceOutcome::Failed;

    bool ok = true;
    for (std::span<const uint8_t> part : parts) ok = ok && WriteAll(fd, part);
    if (exists) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {} // kept where allowed
        ok = ok && ::fchmod(fd, old.st_mode & 07777) == 0;
    } else {
        ok = ok && ::fchmod(fd, CreationMode()) == 0;
    }
    ok = ok && ::fsync(fd) == 0;
    // The lock is held through the rename, so that no other save takes the file for stale.
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    ::close(fd); // written and synced, or already given up
    if (!ok) return ReplaceOutcome::Failed;
    SyncFolder(folder);
    return ReplaceOutcome::Written;
}

} // namespace tavo
