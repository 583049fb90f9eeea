// Failures of the client socket component, and the names of the socket error codes.
#pragma once

#include <stdexcept>
#include <string>

namespace tavo {

class ESockError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The socket error code (10004 and up) for a POSIX errno value; 0 when there is none.
int SocketErrorCode(int posixErrno);
// The constant's name for a socket error code ("WSAECONNREFUSED"); empty for unknown codes.
std::string SocketErrorName(int code);

} // namespace tavo
