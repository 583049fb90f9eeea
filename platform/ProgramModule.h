// Modules of the program's own (players, the printer) that are loaded when first needed
// rather than linked: what they link is then not loaded at every start. A module lives
// beside the program and gives what it holds through one function found by name.
#pragma once

#include <filesystem>

namespace tavo {

// The folder of the running program's file (links followed).
std::filesystem::path ProgramFolder();

// The function `entry` of the module `file` in `folder` (the file's name in any case),
// the module loaded for good; null when either cannot be found.
void* ModuleEntry(const std::filesystem::path& folder, const char* file, const char* entry);

// What the module's function `entry`, which takes nothing and gives a `T*`, gives; null
// when the module or the function cannot be found.
template <class T>
T* ModuleObject(const std::filesystem::path& folder, const char* file, const char* entry) {
    auto function = reinterpret_cast<T* (*)()>(ModuleEntry(folder, file, entry));
    return function ? function() : nullptr;
}

} // namespace tavo
