// A real web server for tests: lighttpd on a free loopback port, serving a fresh copy of
// tests/server/htdocs and running the *.cgi scripts of tests/server/ (Python 3) under
// /cgi-bin/ and /cgi-bin/cgi-tavo/. The scripts find a writable folder in $TAVO_SERVER_STATE.
#pragma once

#include "Loopback.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#ifndef TAVO_TESTS_DIR
#define TAVO_TESTS_DIR TAVO_SOURCE_DIR "/tests"
#endif

namespace tavo::test {

class LighttpdServer {
public:
    struct Options {
        // Further lines for lighttpd.conf.
        std::vector<std::string> extraConfig;
        // Environment given to the CGI scripts, beside TAVO_SERVER_STATE.
        std::vector<std::pair<std::string, std::string>> cgiEnvironment;
    };
    // For scripts that replace files within a second of serving them: no
    // cached stat may hide that.
    static Options FreshFiles() {
        Options options;
        options.extraConfig.push_back("server.stat-cache-engine = \"disable\"");
        return options;
    }

    // For forms: a text box's line ends go as %0D%0A in a GET query too, as browsers send
    // them, which lighttpd takes only when told to.
    static Options FormTargets() {
        Options options;
        options.extraConfig.push_back(
            "server.http-parseopts = (\"url-ctrls-reject\" => \"disable\")");
        return options;
    }

    LighttpdServer() : LighttpdServer(Options{}) {}
    explicit LighttpdServer(const Options& options) {
        namespace fs = std::filesystem;
        std::random_device rd;
        for (;;) {
            base_ = fs::temp_directory_path() / ("tavo-httpd-" + std::to_string(rd()));
            if (fs::create_directory(base_)) break;
        }
        root_ = base_ / "htdocs";
        state_ = base_ / "state";
        fs::create_directories(state_);
        fs::path source = fs::path(TAVO_TESTS_DIR) / "server";
        fs::copy(source / "htdocs", root_, fs::copy_options::recursive);

        for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) {
            port_ = FreeLoopbackPort();
            WriteConfig(source, options);
            Start();
        }
        if (pid_ <= 0) throw std::runtime_error("lighttpd did not start; see " + log().string());
    }

    ~LighttpdServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }
    LighttpdServer(const LighttpdServer&) = delete;
    LighttpdServer& operator=(const LighttpdServer&) = delete;

    std::uint16_t port() const { return port_; }
    const std::filesystem::path& documentRoot() const { return root_; }
    const std::filesystem::path& stateDir() const { return state_; }
    std::filesystem::path log() const { return base_ / "error.log"; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Puts a file into the document root (folders are made as needed).
    std::filesystem::path AddFile(const std::string& name, const std::string& bytes) const {
        std::filesystem::path p = root_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }

private:
    void WriteConfig(const std::filesystem::path& source, const Options& options) {
        std::string cgi = std::filesystem::absolute(source).string() + "/";
        std::ofstream c(base_ / "lighttpd.conf");
        c << "server.modules = (\"mod_access\", \"mod_alias\", \"mod_setenv\", \"mod_cgi\")\n"
          << "server.document-root = \"" << root_.string() << "\"\n"
          << "server.bind = \"127.0.0.1\"\n"
          << "server.port = " << port_ << "\n"
          << "server.errorlog = \"" << log().string() << "\"\n"
          << "server.max-request-size = 0\n"
          << "mimetype.assign = (\".txt\" => \"text/plain\", \".htm\" => \"text/html\", "
             "\".html\" => \"text/html\", \"\" => \"application/octet-stream\")\n"
          << "alias.url = (\"/cgi-bin/cgi-tavo/\" => \"" << cgi << "\", \"/cgi-bin/\" => \"" << cgi
          << "\")\n"
          << "$HTTP[\"url\"] =~ \"^/cgi-bin/\" {\n"
          << "  cgi.assign = (\".cgi\" => \"/usr/bin/python3\")\n"
          << "  $HTTP[\"url\"] !~ \"\\.cgi$\" { url.access-deny = (\"\") }\n"
          << "}\n"
          << "setenv.add-environment = (\"TAVO_SERVER_STATE\" => \"" << state_.string() << "\"";
        for (const auto& [k, v] : options.cgiEnvironment)
            c << ", \"" << k << "\" => \"" << v << "\"";
        c << ")\n";
        for (const std::string& line : options.extraConfig) c << line << "\n";
    }

    void Start() {
        std::string conf = (base_ / "lighttpd.conf").string();
        std::string out = (base_ / "stdout.log").string();
        pid_ = ::fork();
        if (pid_ == 0) {
            FILE* f = std::fopen(out.c_str(), "w");
            if (f) {
                ::dup2(::fileno(f), 1);
                ::dup2(::fileno(f), 2);
            }
            ::execl("/usr/sbin/lighttpd", "lighttpd", "-D", "-f", conf.c_str(), nullptr);
            ::_exit(127);
        }
        // Ready when it accepts a connection; gone when it exited (a taken port, say).
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            int s = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(port_);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            bool up = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
            ::close(s);
            if (up) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    std::filesystem::path base_, root_, state_;
    std::uint16_t port_ = 0;
    pid_t pid_ = -1;
};

} // namespace tavo::test
