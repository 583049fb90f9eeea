// Folders the program makes and may later empty: the cache, and each instance's own folder
// in the work folder (named by its id), which holds its extracted files. A folder the
// program made holds a mark; an instance's folder's mark is locked by the instance for as
// long as it runs, so that a later start can tell the folders of instances that were killed.
#pragma once

#include <string>
#include <string_view>

namespace tavo {

// The hidden file that marks a folder as the program's own.
inline constexpr const char* OwnedFolderMark = ".tavo";

// Makes `folder` with its mark, or finds it made; false for a folder (or a link) that the
// program did not make, which it then leaves alone.
bool MakeOwnedFolder(const std::string& folder);
// A real folder (not a link) that holds the mark.
bool IsOwnedFolder(const std::string& folder);
// Removes the mark of an emptied folder and the folder itself (when nothing else is in it).
void ReleaseOwnedFolder(const std::string& folder);

// Eight upper-case hexadecimal digits: an instance id (InstanceHexId).
bool IsInstanceFolderName(std::string_view name);

// Makes `folder` this instance's own (creating it when missing) and locks its mark for the
// rest of the run. False when the folder cannot be had (a file or a link in its place).
bool ClaimInstanceFolder(const std::string& folder);
// Empties an instance's folder, keeping converted copies (IsConvertedCopyName), and removes
// it, its mark and this instance's lock on it when nothing is kept.
void EmptyInstanceFolder(const std::string& folder);
// At start-up: empties (as above) the instance folders of `workFolder` whose instance no
// longer runs (their mark not locked; without a mark, no process of their id), never that
// of `ownId`.
void RemoveStaleInstanceFolders(const std::string& workFolder, std::string_view ownId);

// The converted copy of an old document, "tmp.kvx", and the names a later conversion takes
// when an earlier copy is still there ("tmp.2.kvx", ...): never emptied with their folder.
bool IsConvertedCopyName(std::string_view name);
// Where a conversion writes its copy in `folder`: the first of those names not taken.
std::string ConvertedCopyPath(const std::string& folder);

} // namespace tavo
