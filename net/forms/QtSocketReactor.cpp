// Socket readiness through QSocketNotifier; posted events as queued calls, run in order.
#include "net/forms/QtSocketReactor.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace tavo {

namespace {

// Nothing thrown by a handler may cross Qt's event loop.
void RunGuarded(const SocketReactor::Callback& cb) {
    try {
        cb();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "socket event: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "socket event: unknown error\n");
    }
}

} // namespace

QtSocketReactor::QtSocketReactor() = default;

QtSocketReactor::~QtSocketReactor() {
    for (auto* table : {&reads_, &writes_})
        for (auto& [fd, w] : *table) delete w.notifier;
    for (auto& [id, t] : timers_) delete t;
}

void QtSocketReactor::Watch_(std::map<int, Watch>& table, int fd, int type, Callback onReady) {
    Watch& w = table[fd];
    if (!w.callback) w.callback = std::make_shared<Callback>();
    *w.callback = std::move(onReady);
    if (!w.notifier) {
        // Notifiers stay per descriptor number and are only switched off, never deleted inside
        // their own signal; a number that comes back is the next socket's.
        w.notifier = new QSocketNotifier(static_cast<qintptr>(fd),
                                         static_cast<QSocketNotifier::Type>(type), &context_);
        std::weak_ptr<Callback> cb = w.callback;
        QObject::connect(w.notifier, &QSocketNotifier::activated, &context_, [cb] {
            if (auto c = cb.lock()) {
                Callback copy = *c; // the callback may replace itself
                if (copy) RunGuarded(copy);
            }
        });
    }
    w.notifier->setEnabled(true);
}

void QtSocketReactor::Unwatch(std::map<int, Watch>& table, int fd) {
    auto it = table.find(fd);
    if (it == table.end()) return;
    it->second.notifier->setEnabled(false);
    *it->second.callback = nullptr;
}

void QtSocketReactor::WatchRead(int fd, Callback onReady) {
    Watch_(reads_, fd, QSocketNotifier::Read, std::move(onReady));
}
void QtSocketReactor::WatchWrite(int fd, Callback onReady) {
    Watch_(writes_, fd, QSocketNotifier::Write, std::move(onReady));
}
void QtSocketReactor::UnwatchRead(int fd) { Unwatch(reads_, fd); }
void QtSocketReactor::UnwatchWrite(int fd) { Unwatch(writes_, fd); }

TimerHandle QtSocketReactor::StartTimer(int intervalMs, Callback onTick) {
    auto* timer = new QTimer(&context_);
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, &context_,
                     [cb = std::move(onTick)] { RunGuarded(cb); });
    timer->start();
    TimerHandle h{++lastTimer_};
    timers_[h.id] = timer;
    return h;
}

void QtSocketReactor::StopTimer(TimerHandle h) {
    auto it = timers_.find(h.id);
    if (it == timers_.end()) return;
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
}

void QtSocketReactor::Post(Callback event) {
    QMetaObject::invokeMethod(
        &context_, [cb = std::move(event)] { RunGuarded(cb); }, Qt::QueuedConnection);
}

} // namespace tavo
