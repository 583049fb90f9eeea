// Running the real tools a test checks against (compressors, validators), without a shell.
#pragma once

#include "platform/core/Process.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tavo::test {

// Runs argv[0] (looked up on PATH) with standard input from `in` and standard output into
// `out` (each /dev/null when empty), standard error into `err` when given. The exit code,
// or -1 when it could not run.
inline int RunTool(const std::vector<std::string>& argv, const std::string& in = "",
                   const std::string& out = "", const std::string& err = "") {
    std::vector<std::string> args(argv.begin() + 1, argv.end());
    return RunProgramToEnd(argv[0], args, {in, out, err});
}

// `bytes` compressed by mscompress into the file `compressed` (the install disks' format).
inline bool WriteCompressed(const std::filesystem::path& compressed, const std::string& bytes) {
    std::filesystem::path plain = compressed;
    plain += ".plain";
    std::error_code made;
    std::filesystem::create_directories(compressed.parent_path(), made);
    std::ofstream(plain, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    bool ok = RunTool({"mscompress", plain.string()}) == 0;
    std::error_code ec;
    if (ok) std::filesystem::rename(plain.string() + "_", compressed, ec);
    std::filesystem::remove(plain, ec);
    return ok && !ec;
}

} // namespace tavo::test
