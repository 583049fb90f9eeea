// Unix-domain stream sockets on the window's event loop: one connection (`LocalStream`)
// and a listening socket that hands out connections (`LocalListener`).
//
// A connection is driven by the event loop's socket notifiers; the outcome of a
// connection attempt is known at once (connecting to a local socket does not wait),
// so `connected` or `failed` is emitted before `ConnectTo` returns. What is written
// goes out at once as far as the socket takes it, the rest as the peer reads; an end
// met while writing is told from the event loop, never from inside `Write`.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace tavo {

class LocalStream : public QObject {
    Q_OBJECT
public:
    explicit LocalStream(QObject* parent = nullptr);
    ~LocalStream() override;

    // Connects to the socket at `path`: emits `connected` or `failed` before it returns.
    void ConnectTo(const QString& path);
    // Connected, and not ended by either side.
    bool IsOpen() const { return fd_ >= 0 && !closing_; }

    void Write(const char* data, qsizetype size);
    // Takes the first byte received; false when none is there.
    bool GetChar(char* c);
    // Takes every byte received so far.
    QByteArray ReadAll();
    // Ends the connection once what was written has gone out.
    void CloseAfterWriting();
    // Ends the connection now; nothing more is emitted for it.
    void Abort();

signals:
    void connected();
    // No connection could be made.
    void failed();
    void readyRead();
    // The connection ended: the peer closed it, it broke, or it was closed here.
    void disconnected();

private:
    friend class LocalListener;
    void Adopt(int fd);
    void ReadAvailable();
    void Flush();
    void Ended();
    void Release();

    int fd_ = -1;
    bool closing_ = false; // closed here once the output is out
    unsigned session_ = 0; // which connection a pending end belongs to
    QByteArray in_;
    QByteArray out_;
    QSocketNotifier* reader_ = nullptr;
    QSocketNotifier* writer_ = nullptr;
};

class LocalListener : public QObject {
    Q_OBJECT
public:
    explicit LocalListener(QObject* parent = nullptr);
    ~LocalListener() override;

    // Listens at `path` with a socket only this user may connect to. False when the
    // path is taken or the socket cannot be made.
    bool Listen(const QString& path);
    bool Listening() const { return fd_ >= 0; }
    // Stops listening and removes the socket file.
    void Close();

    // Whether a program listens at `path` now.
    static bool Answers(const QString& path);

signals:
    // A connection came in; it is a child of the listener until someone reparents it.
    void newConnection(LocalStream* stream);

private:
    void AcceptPending();

    int fd_ = -1;
    QString path_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tavo
