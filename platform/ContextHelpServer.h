// The reader's side of the help conversation: it listens on the help socket of
// this user, reads each macro (Windows-1252 text ended by a NUL byte), has it
// carried out and answers '1' when it was, '0' when not.
//
// Macros are carried out one at a time, in the order they came, even when one of
// them waits on a message box: a macro that arrives meanwhile waits its turn.
#pragma once

#include "platform/core/HelpMacro.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <string>

namespace tavo {

class LocalListener;
class LocalStream;

class ContextHelpServer : public QObject {
    Q_OBJECT
public:
    // Carries out a macro. It calls `answer` once, as soon as the outcome is known,
    // so the asking program hears it before any message that follows.
    using Handler =
        std::function<void(const std::string& macro, const std::function<void(bool)>& answer)>;

    explicit ContextHelpServer(Handler handler, QObject* parent = nullptr);
    ~ContextHelpServer() override;

    // Starts listening on `name` (a socket left behind by a program that ended is
    // replaced). False when another reader already answers there, or the socket
    // cannot be made.
    bool Listen(const QString& name);
    bool Listening() const;

private:
    struct Request {
        QPointer<LocalStream> socket;
        std::string macro;
    };
    void Accept(LocalStream* socket);
    void RunQueue();

    Handler handler_;
    LocalListener* server_ = nullptr;
    std::deque<Request> queue_;
    bool running_ = false;
};

} // namespace tavo
