// Path helpers over stored paths.
#include "platform/core/Paths.h"

#include <filesystem>

namespace tavo {

namespace {

size_t LastSeparator(std::string_view path) {
    for (size_t i = path.size(); i > 0; --i)
        if (IsPathSeparator(path[i - 1])) return i - 1;
    return std::string_view::npos;
}

} // namespace

std::string ToLocalPath(std::string_view stored) {
    std::string out(stored);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string FileNamePart(std::string_view path) {
    size_t s = LastSeparator(path);
    return std::string(s == std::string_view::npos ? path : path.substr(s + 1));
}

std::string FolderPart(std::string_view path) {
    size_t s = LastSeparator(path);
    return s == std::string_view::npos ? std::string() : std::string(path.substr(0, s + 1));
}

std::string ExtensionPart(std::string_view path) {
    std::string name = FileNamePart(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeExtension(std::string_view path, std::string_view ext) {
    std::string name = FileNamePart(path);
    std::string folder = FolderPart(path);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return folder + name + std::string(ext);
}

bool EndsWithSeparator(std::string_view path) {
    return !path.empty() && IsPathSeparator(path.back());
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    while (!name.empty() && IsPathSeparator(name.front())) name.remove_prefix(1);
    if (!EndsWithSeparator(out)) out += '/';
    return out + std::string(name);
}

std::string SafeFileName(std::string_view name) {
    size_t cut = name.find_last_of("\\/:");
    std::string_view last = cut == std::string_view::npos ? name : name.substr(cut + 1);
    if (last.empty() || last == "." || last == "..") return std::string();
    return std::string(last);
}

bool IsAbsoluteWorkFolder(std::string_view lavoroPath) {
    std::string local = ToLocalPath(lavoroPath);
    return !local.empty() && std::filesystem::path(local).is_absolute();
}

std::optional<std::string> WorkFolderChild(std::string_view lavoroPath, std::string_view name) {
    if (name.empty() || SafeFileName(name) != name) return std::nullopt;
    if (!IsAbsoluteWorkFolder(lavoroPath)) return std::nullopt;
    std::filesystem::path work = std::filesystem::path(ToLocalPath(lavoroPath)).lexically_normal();
    if (work.filename().empty()) work = work.parent_path(); // a trailing separator
    return (work / std::string(name)).string();
}

} // namespace tavo
