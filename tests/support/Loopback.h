// Loopback helpers for network tests: a port nobody listens on, and a file's bytes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tavo::test {

// A socket listening on a free loopback port, which goes to `port`.
inline int ListenOnLoopback(std::uint16_t& port) {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0 || ::listen(s, 4) != 0) {
        ::close(s);
        return -1;
    }
    port = ntohs(a.sin_port);
    return s;
}

// A loopback port that was free a moment ago: nothing listens on it (a refused connection),
// or a server about to start can take it.
inline std::uint16_t FreeLoopbackPort() {
    std::uint16_t port = 0;
    ::close(ListenOnLoopback(port));
    return port;
}
inline std::uint16_t ClosedLoopbackPort() { return FreeLoopbackPort(); }

inline std::string FileBytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace tavo::test
