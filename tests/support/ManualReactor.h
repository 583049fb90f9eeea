// A reactor for tests: real descriptors polled on demand, a clock that moves only when told,
// and posted events run in order. Nothing happens between the calls a test makes.
#pragma once

#include "net/SocketReactor.h"

#include <poll.h>

#include <chrono>
#include <deque>
#include <map>
#include <vector>

namespace tavo::test {

class ManualReactor : public SocketReactor {
public:
    void WatchRead(int fd, Callback cb) override { reads_[fd] = std::move(cb); }
    void WatchWrite(int fd, Callback cb) override { writes_[fd] = std::move(cb); }
    void UnwatchRead(int fd) override { reads_.erase(fd); }
    void UnwatchWrite(int fd) override { writes_.erase(fd); }

    TimerHandle StartTimer(int intervalMs, Callback cb) override {
        TimerHandle h{++lastTimer_};
        timers_[h.id] = Timer{intervalMs, nowMs_ + intervalMs, std::move(cb)};
        return h;
    }
    void StopTimer(TimerHandle h) override { timers_.erase(h.id); }
    void Post(Callback event) override { posted_.push_back(std::move(event)); }

    bool Watching(int fd) const { return reads_.count(fd) || writes_.count(fd); }
    size_t TimerCount() const { return timers_.size(); }
    size_t PostedCount() const { return posted_.size(); }

    // Runs posted events, those they post included, until none is left.
    void RunPosted() {
        while (!posted_.empty()) {
            Callback cb = std::move(posted_.front());
            posted_.pop_front();
            cb();
        }
    }

    // Waits up to `timeoutMs` for watched descriptors and runs the callbacks of the ready ones.
    // Returns true when one was ready.
    bool PollOnce(int timeoutMs) {
        std::vector<pollfd> fds;
        for (auto& [fd, cb] : reads_) fds.push_back({fd, POLLIN, 0});
        for (auto& [fd, cb] : writes_) fds.push_back({fd, POLLOUT, 0});
        if (fds.empty()) return false;
        if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) return false;
        bool any = false;
        for (const pollfd& p : fds) {
            if (!p.revents) continue;
            auto& table = (p.events & POLLIN) ? reads_ : writes_;
            auto it = table.find(p.fd);
            if (it == table.end()) continue;
            Callback cb = it->second; // the callback may unwatch itself
            cb();
            any = true;
        }
        return any;
    }

    // Moves the clock on, firing the timers that fall due, in order.
    void Advance(int ms) {
        long long end = nowMs_ + ms;
        for (;;) {
            auto next = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it)
                if (it->second.due <= end &&
                    (next == timers_.end() || it->second.due < next->second.due))
                    next = it;
            if (next == timers_.end()) break;
            nowMs_ = next->second.due;
            next->second.due += next->second.interval;
            Callback cb = next->second.onTick;
            cb();
            RunPosted();
        }
        nowMs_ = end;
    }

    // Runs posted events and polls until `done` holds or the wall-clock limit passes.
    template <typename Pred> bool RunUntil(Pred done, int limitMs = 20000) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        for (;;) {
            RunPosted();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > until) return false;
            PollOnce(5);
        }
    }

private:
    struct Timer {
        int interval;
        long long due;
        Callback onTick;
    };
    std::map<int, Callback> reads_, writes_;
    std::map<std::uint64_t, Timer> timers_;
    std::deque<Callback> posted_;
    std::uint64_t lastTimer_ = 0;
    long long nowMs_ = 0;
};

} // namespace tavo::test
