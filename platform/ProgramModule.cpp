// Modules loaded from beside the program.
#include "platform/ProgramModule.h"

#include "platform/core/WindowsDir.h"

#include <dlfcn.h>
#include <system_error>

namespace tavo {

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : program.parent_path();
}

void* ModuleEntry(const std::filesystem::path& folder, const char* file, const char* entry) {
    if (folder.empty()) return nullptr;
    const std::filesystem::path module = FindFileNoCase(folder, file);
    // Never closed: what it made, and the Qt plug-ins it loaded, stay in use until the
    // program ends.
    void* library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    return library ? dlsym(library, entry) : nullptr;
}

} // namespace tavo
