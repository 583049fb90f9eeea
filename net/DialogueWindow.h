// What the server dialogue needs of its window: status line, gauge, stop buttons, modal waits.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavo {

// Results that end a modal wait.
constexpr int ModalConnected = 1;       // connected, or the server closed the connection
constexpr int ModalConnectStopped = 3;  // the stop button shown while connecting
constexpr int ModalStopped = 4;         // the stop button shown while transferring
constexpr int ModalHandlerFailed = 100; // a socket event handler raised an error

class DialogueWindow {
public:
    virtual ~DialogueWindow() = default;
    virtual void SetStatusText(std::string_view text) = 0; // Label1
    // Gauge1, in percent; values outside 0 to 100 are ignored.
    virtual void SetGauge(std::int64_t percent) = 0;
    virtual void ShowConnectStop(bool shown) = 0; // BFconnect
    virtual void ShowStop(bool shown) = 0;        // BChiudi
    virtual void HideWindow() = 0;
    virtual bool WindowVisible() const = 0;
    // Shows the window modally until a result is set, and returns it.
    virtual int RunModal() = 0;
    virtual void SetModalResult(int result) = 0;
};

} // namespace tavo
