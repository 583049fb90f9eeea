// Paths as the system stores them: `\` and `/` are both separators when read;
// local paths are written with `/`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavo {

inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// The stored path with every `\` turned into `/`.
std::string ToLocalPath(std::string_view stored);
// The part after the last separator (`\` or `/`).
std::string FileNamePart(std::string_view path);
// The part up to and including the last separator; empty when there is none.
std::string FolderPart(std::string_view path);
// The extension with its dot (".kvx"), from the file-name part; empty when none.
std::string ExtensionPart(std::string_view path);
// The path with its extension replaced (or added): ChangeExtension("a\b.kvx", ".htm").
std::string ChangeExtension(std::string_view path, std::string_view ext);
// `folder` and `name` with exactly one `/` between them (none when folder is empty).
std::string JoinPath(std::string_view folder, std::string_view name);
// True when the last character is a separator.
bool EndsWithSeparator(std::string_view path);

// A name that came from outside (a document, a server, a list), reduced to its last
// component (split on `\`, `/` and `:`); empty when that is empty, "." or "..", so
// nothing made from it can point outside its folder.
std::string SafeFileName(std::string_view name);

// A folder the program owns inside the work folder (the cache, an instance's
// extraction folder), the only folders it empties or deletes there. Nothing
// when the work folder is not an absolute path or `name` is not one plain
// component, so a damaged setting never points a deletion at another folder
// (a relative one would land under wherever the program runs).
std::optional<std::string> WorkFolderChild(std::string_view lavoroPath, std::string_view name);
// Whether a work folder setting names an absolute folder of this machine.
bool IsAbsoluteWorkFolder(std::string_view lavoroPath);
inline std::optional<std::string> CacheFolderOf(std::string_view lavoroPath) {
    return WorkFolderChild(lavoroPath, "cache");
}

} // namespace tavo
