// Replacing a file whole: the new contents go to a temporary file beside it, which takes
// its place only once complete and on disk, so that a failed or killed save leaves the old
// file as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tavo {

enum class ReplaceOutcome {
    Written,
    ReadOnly, // the file is there and may not be written: left as it is
    Failed,   // nothing could be written, or not whole: the file is as it was
};

// Writes `parts`, one after the other, as the new contents of `path`. A link is followed:
// the file it names is replaced and the link stays. A file that is there keeps its mode
// (and its owner and group, where that is allowed); a new one gets the mode files are
// created with. A file without any write permission is read-only, for the superuser too.
// Temporary files that earlier saves of the same file left behind (their writer gone) are
// removed first; the one being written is held locked until it has replaced the file.
ReplaceOutcome ReplaceFileWhole(const std::string& path,
                                std::span<const std::span<const uint8_t>> parts);

// Whether `name` is a temporary file of a save of `fileName`: fileName + "." + eight
// hexadecimal digits + ".tmp".
bool IsReplacementTempFor(const std::string& name, const std::string& fileName);

} // namespace tavo
