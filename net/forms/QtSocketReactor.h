// The socket reactor on Qt's event loop: socket notifiers, timers and queued calls.
#pragma once

#include "net/SocketReactor.h"

#include <QObject>

#include <map>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace tavo {

class QtSocketReactor : public SocketReactor {
public:
    QtSocketReactor();
    ~QtSocketReactor() override;

    void WatchRead(int fd, Callback onReady) override;
    void WatchWrite(int fd, Callback onReady) override;
    void UnwatchRead(int fd) override;
    void UnwatchWrite(int fd) override;
    TimerHandle StartTimer(int intervalMs, Callback onTick) override;
    void StopTimer(TimerHandle timer) override;
    void Post(Callback event) override;

private:
    struct Watch {
        QSocketNotifier* notifier = nullptr;
        std::shared_ptr<Callback> callback;
    };
    void Watch_(std::map<int, Watch>& table, int fd, int type, Callback onReady);
    static void Unwatch(std::map<int, Watch>& table, int fd);

    QObject context_;
    std::map<int, Watch> reads_, writes_;
    std::map<std::uint64_t, QTimer*> timers_;
    std::uint64_t lastTimer_ = 0;
};

} // namespace tavo
