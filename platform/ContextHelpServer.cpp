// The help server over a Unix-domain socket.
#include "platform/ContextHelpServer.h"

#include "platform/LocalSocket.h"

#include <QFile>
#include <memory>
#include <unistd.h>

namespace tavo {

namespace {

// A macro is a line of text: more than this is no macro, and the peer is dropped.
constexpr qsizetype MaxMacroBytes = 64 * 1024;

} // namespace

ContextHelpServer::ContextHelpServer(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
    // The listener's socket lets only this user ask.
    server_ = new LocalListener(this);
    connect(server_, &LocalListener::newConnection, this, &ContextHelpServer::Accept);
}

ContextHelpServer::~ContextHelpServer() {
    queue_.clear();
    if (server_) server_->Close();
}

bool ContextHelpServer::Listen(const QString& name) {
    server_->Close();
    // A reader already running keeps answering; a socket left by one that ended is
    // replaced.
    if (LocalListener::Answers(name)) return false;
    ::unlink(QFile::encodeName(name).constData());
    return server_->Listen(name);
}

bool ContextHelpServer::Listening() const { return server_->Listening(); }

void ContextHelpServer::Accept(LocalStream* socket) {
    connect(socket, &LocalStream::disconnected, socket, &QObject::deleteLater);
    struct Pending {
        QByteArray bytes;
        bool taken = false;
    };
    auto pending = std::make_shared<Pending>();
    auto read = [this, socket, pending] {
        // One macro a connection: what follows it is not kept.
        if (pending->taken) {
            socket->ReadAll();
            return;
        }
        pending->bytes += socket->ReadAll();
        const qsizetype end = pending->bytes.indexOf('\0');
        if (end < 0) {
            if (pending->bytes.size() > MaxMacroBytes) {
                socket->Abort();
                socket->deleteLater();
            }
            return;
        }
        pending->taken = true;
        queue_.push_back({socket, pending->bytes.left(end).toStdString()});
        pending->bytes.clear();
        RunQueue();
    };
    connect(socket, &LocalStream::readyRead, this, read);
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
            if (!socket || !socket->IsOpen()) return;
            socket->Write(done ? "1" : "0", 1);
            socket->CloseAfterWriting();
        };
        if (handler_) handler_(request.macro, answer);
        answer(false);
    }
    running_ = false;
}

} // namespace tavo
