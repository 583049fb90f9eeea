// Names from the install lists: kept inside the destination folder, and found on disk
// without regard to case, as the lists and the disks spell them differently.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavo {

// A list line or disk entry ('\' or '/' between its parts) as a path relative to the
// destination folder, with '/' between its parts and "." parts dropped. Nothing when it
// names no file or could reach outside the folder: a ".." part, a leading separator, a
// drive letter or any ':'.
std::optional<std::string> ConfineListEntry(std::string_view entry);

// `relative` ('/' between its parts) under the local folder `base`: every part that exists
// there under any case is taken as the disk spells it; the first part that does not exist,
// and every part after it, as written.
std::string ResolveNoCase(std::string_view base, std::string_view relative);

// Whether an install source counts as a CD-ROM, whose documents may stay where they are: a
// source given as "X:\..." on a drive other than A, B and C; on this system a source on a
// read-only file system or under /media, /run/media or /mnt.
bool IsCdromSource(std::string_view sourceFolder);

// The folder ending with one separator ('/' added unless one is there).
std::string WithFinalSeparator(std::string folder);

} // namespace tavo
