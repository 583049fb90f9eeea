// Install-list names.
#include "installer/InstallNames.h"

#include "platform/core/Paths.h"
#include "platform/core/WindowsDir.h"

#include <filesystem>
#include <sys/statvfs.h>

namespace tavo {

namespace fs = std::filesystem;

std::optional<std::string> ConfineListEntry(std::string_view entry) {
    if (entry.empty() || IsPathSeparator(entry.front())) return std::nullopt;
    std::string out;
    size_t start = 0;
    bool lastWasFile = false;
    while (start <= entry.size()) {
        size_t end = start;
        while (end < entry.size() && !IsPathSeparator(entry[end])) ++end;
        std::string_view part = entry.substr(start, end - start);
        start = end + 1;
        lastWasFile = !part.empty() && part != ".";
        if (!lastWasFile) continue;
        if (part == ".." || part.find(':') != std::string_view::npos) return std::nullopt;
        if (!out.empty()) out += '/';
        out += part;
    }
    // "SUB\" names a folder, not a file.
    if (out.empty() || !lastWasFile) return std::nullopt;
    return out;
}

std::string ResolveNoCase(std::string_view base, std::string_view relative) {
    fs::path at = ToLocalPath(base);
    bool found = true;
    size_t start = 0;
    while (start < relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        std::string_view part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        if (found) {
            fs::path next = FindFileNoCase(at, part);
            std::error_code ec;
            found = fs::exists(next, ec);
            at = next;
        } else {
            at /= std::string(part);
        }
    }
    return at.string();
}

bool IsCdromSource(std::string_view sourceFolder) {
    if (sourceFolder.size() >= 2 && sourceFolder[1] == ':' &&
        ((sourceFolder[0] >= 'A' && sourceFolder[0] <= 'Z') ||
         (sourceFolder[0] >= 'a' && sourceFolder[0] <= 'z'))) {
        char drive = static_cast<char>(sourceFolder[0] & ~0x20);
        return drive != 'A' && drive != 'B' && drive != 'C';
    }
    std::string local = ToLocalPath(sourceFolder);
    for (std::string_view media : {"/media/", "/run/media/", "/mnt/"})
        if (local.compare(0, media.size(), media) == 0 || local + "/" == media) return true;
    struct statvfs st {};
    return !local.empty() && ::statvfs(local.c_str(), &st) == 0 && (st.f_flag & ST_RDONLY);
}

std::string WithFinalSeparator(std::string folder) {
    if (!EndsWithSeparator(folder)) folder += '/';
    return folder;
}

} // namespace tavo
