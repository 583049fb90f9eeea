// Runs the test upload script as a CGI program on a fresh copy of its document root.
#pragma once

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tavo::test {

// The status is left empty when the output doesn't begin with a Status line.
struct CgiAnswer {
    std::string status;             // "200 OK"
    std::vector<std::string> lines; // body lines without their CR LF
    std::string firstLine() const { return lines.empty() ? std::string() : lines[0]; }
};

class CgiScript {
public:
    CgiScript() {
        namespace fs = std::filesystem;
        fs::path server = fs::path(TAVO_TESTS_DIR) / "server";
        // The script works on this copy, so uploads leave the source tree unchanged and each
        // object starts from the same documents.
        fs::copy(server / "htdocs", www(), fs::copy_options::recursive);
        fs::create_directory(dir_ / "state");
        script_ = server / "tavoup.cgi";
    }

    // The document root; the script's state goes beside it.
    std::filesystem::path www() const { return dir_ / "htdocs"; }
    const std::filesystem::path& script() const { return script_; }

    // The request as the client sends it: head lines, an empty line, the body. Only the body
    // reaches the script, with the length the head declares.
    CgiAnswer Post(const std::string& request) const {
        size_t headEnd = request.find("\r\n\r\n");
        // A request without an empty line is taken as body from its first byte.
        std::string body = headEnd == std::string::npos ? request : request.substr(headEnd + 4);
        std::string length = std::to_string(body.size());
        size_t at = request.find("Content-length:");
        // The name counts only inside the head, not in the body, and must be spelled exactly like
        // this. The declared length wins over the real size, so a test can send one that doesn't
        // match.
        if (at != std::string::npos && at < headEnd)
            length = request.substr(at + 15, request.find("\r\n", at) - at - 15);
        return Run(body, {"REQUEST_METHOD=POST", "CONTENT_LENGTH=" + length});
    }

    // The script gets exactly the variables given here and those added below; nothing is inherited
    // from the test process.
    CgiAnswer Run(const std::string& input, std::vector<std::string> env) const {
        env.push_back("DOCUMENT_ROOT=" + www().string());
        env.push_back("TAVO_SERVER_STATE=" + (dir_ / "state").string());
        env.push_back("PATH=/usr/bin:/bin");
        int in[2], out[2];
        EXPECT_EQ(pipe(in), 0);
        EXPECT_EQ(pipe(out), 0);
        pid_t pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            // The child must drop its copy of the writing end, or it would never see the end of
            // its own input.
            close(in[1]);
            close(out[0]);
            std::vector<char*> envp;
            // These pointers refer to the strings in env, which must not change before execve.
            for (auto& e : env) envp.push_back(e.data());
            envp.push_back(nullptr);
            std::string exe = script_.string();
            char* argv[] = {exe.data(), nullptr};
            execve(exe.c_str(), argv, envp.data());
            // Reached only if execve fails. _exit skips the exit handlers and buffers copied from
            // the test process.
            _exit(127);
        }
        close(in[0]);
        // While the parent held this end open, the read loop below would never end.
        close(out[1]);
        size_t written = 0;
        // A pipe may take less than asked, so the rest is sent in further rounds.
        while (written < input.size()) {
            ssize_t n = write(in[1], input.data() + written, input.size() - written);
            if (n <= 0) break;
            written += size_t(n);
        }
        // Tells the script that the body is complete.
        close(in[1]);
        std::string output;
        char buffer[4096];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

        CgiAnswer answer;
        size_t headEnd = output.find("\r\n\r\n");
        // "Status: 200 OK" followed by CR LF has its line end at 14; less the 8 characters of the
        // prefix, 6 remain: "200 OK".
        if (output.rfind("Status: ", 0) == 0)
            answer.status = output.substr(8, output.find("\r\n") - 8);
        std::string body = headEnd == std::string::npos ? "" : output.substr(headEnd + 4);
        // A CR LF at the very end adds no empty line, but empty lines in between are kept, as is a
        // last line without a line end.
        for (size_t pos = 0; pos < body.size();) {
            size_t end = body.find("\r\n", pos);
            if (end == std::string::npos) end = body.size();
            answer.lines.push_back(body.substr(pos, end - pos));
            pos = end + 2;
        }
        return answer;
    }

    // A file that can't be opened gives an empty string, just as an empty one does.
    std::string ReadFile(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    TempDir dir_;
    std::filesystem::path script_;
};

} // namespace tavo::test
