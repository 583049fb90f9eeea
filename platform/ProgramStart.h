// Starting another program: an argument list run without a shell, never waited for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

// Starts program with arguments (Windows-1252 texts); a program without a folder is
// looked up on PATH. False when it could not be started; `error` (if given) then says why.
// `pid` (if given) receives the started process's id.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  std::string* error = nullptr, int64_t* pid = nullptr);
// The same for a stored command text (program and arguments in one line).
bool StartCommandLine(const std::string& commandLine, std::string* error = nullptr);

} // namespace tavo
