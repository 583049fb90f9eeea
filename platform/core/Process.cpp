// Facts about the running program, and programs run to their end.
#include "platform/core/Process.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tavo {

uint32_t CurrentInstanceNumber() { return static_cast<uint32_t>(getpid()); }

int RunProgramToEnd(const std::string& program, const std::vector<std::string>& arguments,
                    const ProgramStreams& streams) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    auto orNull = [](const std::string& path) { return path.empty() ? "/dev/null" : path.c_str(); };
    const int made = O_WRONLY | O_CREAT | O_TRUNC;
    posix_spawn_file_actions_addopen(&actions, 0, orNull(streams.input), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, orNull(streams.output), made, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, orNull(streams.error), made, 0644);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace tavo
