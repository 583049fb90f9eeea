// The event loop the socket component runs on: descriptor readiness, timers and posted events.
#pragma once

#include <cstdint>
#include <functional>

namespace tavo {

struct TimerHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(TimerHandle, TimerHandle) = default;
};

class SocketReactor {
public:
    using Callback = std::function<void()>;
    virtual ~SocketReactor() = default;

    // Level-triggered: the callback runs from the loop while the descriptor is ready and the
    // watch stays on. Watching again replaces the callback.
    virtual void WatchRead(int fd, Callback onReady) = 0;
    virtual void WatchWrite(int fd, Callback onReady) = 0;
    virtual void UnwatchRead(int fd) = 0;
    virtual void UnwatchWrite(int fd) = 0;

    // A repeating timer.
    virtual TimerHandle StartTimer(int intervalMs, Callback onTick) = 0;
    virtual void StopTimer(TimerHandle timer) = 0;

    // Runs the callback later from the loop, after the events posted before it: the stand-in for
    // a posted window message, so handlers run one at a time and never inside each other.
    virtual void Post(Callback event) = 0;
};

} // namespace tavo
