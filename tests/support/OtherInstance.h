// Another running instance of the program, as far as its folder in the work folder goes: a
// child process that makes its instance folder (named by its process id), marks it, holds
// the mark's lock as the program does, puts an extracted file in it and waits to be killed.
// After fork the child makes only calls that are safe there (a test process may have threads).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace tavo::test {

class OtherInstance {
public:
    // `withMark` false: a folder made without its mark (as by a program killed between the two).
    explicit OtherInstance(const std::string& workFolder, bool withMark = true) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        char work[4096];
        std::snprintf(work, sizeof work, "%s", workFolder.c_str());
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            char path[4200];
            size_t n = std::strlen(work);
            std::memcpy(path, work, n);
            if (n && path[n - 1] != '/') path[n++] = '/';
            unsigned id = static_cast<unsigned>(::getpid());
            for (int i = 7; i >= 0; --i, id >>= 4) path[n + i] = "0123456789ABCDEF"[id & 15];
            n += 8;
            path[n] = 0;
            ::mkdir(path, 0700);
            if (withMark) {
                std::memcpy(path + n, "/.tavo", 7);
                int mark = ::open(path, O_RDWR | O_CREAT, 0600);
                if (mark < 0 || ::flock(mark, LOCK_EX) != 0) ::_exit(1);
            }
            std::memcpy(path + n, "/estratto.bin", 14);
            int f = ::open(path, O_WRONLY | O_CREAT, 0600);
            if (f < 0 || ::write(f, "bytes", 5) != 5) ::_exit(1);
            ::close(f);
            if (::write(ready[1], "r", 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char c;
        bool ok = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
        if (!ok) Kill();
        char name[16];
        std::snprintf(name, sizeof name, "%08X", static_cast<unsigned>(pid_));
        folder_ = workFolder + (workFolder.empty() || workFolder.back() == '/' ? "" : "/") + name;
    }
    ~OtherInstance() { Kill(); }
    OtherInstance(const OtherInstance&) = delete;
    OtherInstance& operator=(const OtherInstance&) = delete;

    // The instance folder, whether the child is still running or not.
    const std::string& folder() const { return folder_; }
    bool running() const { return pid_ > 0; }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string folder_;
};

} // namespace tavo::test
