// The help server over a local socket.
#include "platform/ContextHelpServer.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <memory>

namespace tavo {

namespace {

// A macro is a line of text: more than this is no macro, and the peer is dropped.
constexpr qsizetype MaxMacroBytes = 64 * 1024;
// How long to wait for an earlier server to take a connection.
constexpr int ProbeMs = 300;

} // namespace

ContextHelpServer::ContextHelpServer(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
    server_ = new QLocalServer(this);
    // Only this user may ask.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &ContextHelpServer::Accept);
}

ContextHelpServer::~ContextHelpServer() {
    queue_.clear();
    if (server_) server_->close();
}

bool ContextHelpServer::Listen(const QString& name) {
    if (server_->isListening()) server_->close();
    // A reader already running keeps answering; a socket left by one that ended is
    // replaced.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(ProbeMs)) {
        probe.abort();
        return false;
    }
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

bool ContextHelpServer::Listening() const { return server_->isListening(); }

void ContextHelpServer::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        struct Pending {
            QByteArray bytes;
            bool taken = false; // one macro a connection
        };
        auto pending = std::make_shared<Pending>();
        auto read = [this, socket, pending] {
            if (pending->taken) return;
            pending->bytes += socket->readAll();
            const qsizetype end = pending->bytes.indexOf('\0');
            if (end < 0) {
                if (pending->bytes.size() > MaxMacroBytes) socket->abort();
                return;
            }
            pending->taken = true;
            queue_.push_back({socket, pending->bytes.left(end).toStdString()});
            pending->bytes.clear();
            RunQueue();
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        read();
    }
}

void ContextHelpServer::RunQueue() {
    // A macro that waits on a message box runs the event loop: one arriving then
    // joins the queue and is carried out after it.
    if (running_) return;
    running_ = true;
    while (!queue_.empty()) {
        Request request = std::move(queue_.front());
        queue_.pop_front();
        bool answered = false;
        auto answer = [&answered, socket = request.socket](bool done) {
            if (answered) return;
            answered = true;
            if (!socket || socket->state() != QLocalSocket::ConnectedState) return;
            socket->write(done ? "1" : "0", 1);
            socket->flush();
            socket->disconnectFromServer();
        };
        if (handler_) handler_(request.macro, answer);
        answer(false);
    }
    running_ = false;
}

} // namespace tavo
