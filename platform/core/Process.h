// Facts about the running program, and other programs run to their end, without a toolkit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

// A number that tells this running instance from any other at the same time (the
// process id), the stand-in for the original platform's instance handle.
uint32_t CurrentInstanceNumber();

// Where a program run to its end reads and writes: files by path, /dev/null when empty.
struct ProgramStreams {
    std::string input;
    std::string output; // made or emptied
    std::string error;  // made or emptied
};

// Runs `program` (looked up on PATH when it has no folder) with `arguments`, without a
// shell, and waits for it. Its exit code, or -1 when it could not be started or did not end
// normally.
int RunProgramToEnd(const std::string& program, const std::vector<std::string>& arguments,
                    const ProgramStreams& streams = {});

} // namespace tavo
