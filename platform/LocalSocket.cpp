// Unix-domain stream sockets with the event loop's socket notifiers.
#include "platform/LocalSocket.h"

#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace tavo {

namespace {

// The socket address of a path; none when the path does not fit one.
std::optional<sockaddr_un> AddressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

int NewSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

int ConnectedSocket(const std::string& path, bool* busy = nullptr) {
    const std::optional<sockaddr_un> address = AddressOf(path);
    if (!address) return -1;
    const int fd = NewSocket();
    if (fd < 0) return -1;
    int r;
    do {
        r = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    } while (r != 0 && errno == EINTR);
    if (r == 0) return fd;
    // A listener whose queue of connections is full is there all the same.
    if (busy) *busy = errno == EAGAIN;
    ::close(fd);
    return -1;
}

} // namespace

LocalStream::LocalStream(QObject* parent) : QObject(parent) {}

LocalStream::~LocalStream() { Release(); }

void LocalStream::ConnectTo(const QString& path) {
    Release();
    in_.clear();
    out_.clear();
    closing_ = false;
    const int fd = ConnectedSocket(LocalPath(path));
    if (fd < 0) {
        emit failed();
        return;
    }
    Adopt(fd);
    emit connected();
}

void LocalStream::Adopt(int fd) {
    fd_ = fd;
    reader_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(reader_, &QSocketNotifier::activated, this, &LocalStream::ReadAvailable);
    writer_ = new QSocketNotifier(fd_, QSocketNotifier::Write, this);
    writer_->setEnabled(false);
    connect(writer_, &QSocketNotifier::activated, this, &LocalStream::Flush);
}

void LocalStream::Write(const char* data, qsizetype size) {
    if (!IsOpen() || size <= 0) return;
    out_.append(data, size);
    Flush();
}

bool LocalStream::GetChar(char* c) {
    if (in_.isEmpty()) return false;
    *c = in_.at(0);
    in_.remove(0, 1);
    return true;
}

QByteArray LocalStream::ReadAll() { return std::exchange(in_, QByteArray()); }

void LocalStream::CloseAfterWriting() {
    if (!IsOpen()) return;
    closing_ = true;
    Flush();
}

void LocalStream::Abort() {
    Release();
    out_.clear();
}

void LocalStream::ReadAvailable() {
    if (fd_ < 0) return;
    bool ended = false;
    const qsizetype before = in_.size();
    // A peer that keeps writing is read a piece at a time: the notifier comes back.
    for (int pieces = 0; pieces < 16; ++pieces) {
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n > 0) {
            in_.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    QPointer<LocalStream> alive(this);
    if (in_.size() > before) emit readyRead();
    if (alive && ended && fd_ >= 0) {
        Release();
        emit disconnected();
    }
}

void LocalStream::Flush() {
    if (fd_ < 0) return;
    while (!out_.isEmpty()) {
        const ssize_t n = ::send(fd_, out_.constData(), size_t(out_.size()), MSG_NOSIGNAL);
        if (n > 0) {
            out_.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // The peer has gone: what is left cannot be delivered.
        out_.clear();
        return Ended();
    }
    writer_->setEnabled(!out_.isEmpty());
    if (out_.isEmpty() && closing_) Ended();
}

void LocalStream::Ended() {
    Release();
    // Told from the event loop, never from inside a call of the stream's owner.
    const unsigned session = session_;
    QTimer::singleShot(0, this, [this, session] {
        if (session == session_) emit disconnected();
    });
}

void LocalStream::Release() {
    ++session_;
    // The notifiers may be the very ones whose signal is being handled: they are told to
    // watch no more, and go once it is over.
    for (QSocketNotifier** notifier : {&reader_, &writer_}) {
        if (!*notifier) continue;
        (*notifier)->setEnabled(false);
        (*notifier)->deleteLater();
        *notifier = nullptr;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

LocalListener::LocalListener(QObject* parent) : QObject(parent) {}

LocalListener::~LocalListener() { Close(); }

bool LocalListener::Listen(const QString& path) {
    Close();
    const std::string target = LocalPath(path);
    if (!AddressOf(target)) return false;
    // The socket is made in a folder of its own that only this user can enter, given
    // its owner-only rights there and only then moved to its place, so nobody else
    // can connect to it in between.
    std::string folder = target + ".XXXXXX";
    if (!::mkdtemp(folder.data())) return false;
    const std::string made = folder + "/s";
    const std::optional<sockaddr_un> address = AddressOf(made);
    int fd = address ? NewSocket() : -1;
    bool ok = fd >= 0 &&
              ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
              ::chmod(made.c_str(), S_IRWXU) == 0 && ::listen(fd, SOMAXCONN) == 0;
    // The place must be free: a socket file is not replaced here.
    ok = ok && ::link(made.c_str(), target.c_str()) == 0;
    ::unlink(made.c_str());
    ::rmdir(folder.c_str());
    if (!ok) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LocalListener::AcceptPending);
    return true;
}

void LocalListener::Close() {
    if (fd_ < 0) return;
    notifier_->setEnabled(false);
    notifier_->deleteLater();
    notifier_ = nullptr;
    ::close(fd_);
    fd_ = -1;
    ::unlink(LocalPath(path_).c_str());
    path_.clear();
}

bool LocalListener::Answers(const QString& path) {
    bool busy = false;
    const int fd = ConnectedSocket(LocalPath(path), &busy);
    if (fd >= 0) ::close(fd);
    return fd >= 0 || busy;
}

void LocalListener::AcceptPending() {
    QPointer<LocalListener> alive(this);
    while (alive && fd_ >= 0) {
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        auto* stream = new LocalStream(this);
        stream->Adopt(fd);
        emit newConnection(stream);
    }
}

} // namespace tavo
