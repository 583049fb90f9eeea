// The picture dialog's rules without widgets: whether a chosen file's name is already
// another picture's, and where a picture made transparent is written.
#pragma once

#include <cstdint>
#include <string>

namespace tavo {

// The question asked when `path`'s file name (letter case aside) is that of a picture of
// `kind` in use while `path` is not the file the object had (`callerPath`).
extern const char* const SamePictureNameQuestion;
bool PictureNameClashes(uint8_t kind, const std::string& path, const std::string& callerPath);

// Where a picture made transparent is written: in `folder`, under `path`'s file name, or
// that name with "_1", "_2"... before its extension where a file has it already, so that
// neither the user's file nor another picture's copy is ever written over. Empty when
// `folder` is empty.
std::string TransparentCopyPath(const std::string& folder, const std::string& path);

} // namespace tavo
