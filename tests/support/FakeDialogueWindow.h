// The server dialogue's window for headless tests: records what it shows, and its modal
// waits run the test reactor until a result is set.
#pragma once

#include "ManualReactor.h"
#include "net/DialogueWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tavo::test {

class FakeDialogueWindow : public DialogueWindow {
public:
    explicit FakeDialogueWindow(ManualReactor& reactor) : reactor_(reactor) {}

    void SetStatusText(std::string_view text) override { statusTexts.emplace_back(text); }
    void SetGauge(std::int64_t percent) override {
        if (percent < 0 || percent > 100) return;
        gauge = static_cast<int>(percent);
        maxGauge = std::max(maxGauge, gauge);
    }
    void ShowConnectStop(bool shown) override { connectStopShown = shown; }
    void ShowStop(bool shown) override { stopShown = shown; }
    void HideWindow() override { visible = false; }
    bool WindowVisible() const override { return visible; }
    void SetModalResult(int result) override { result_ = result; }

    int RunModal() override {
        visible = true;
        result_ = 0;
        ++waits;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (result_ == 0) {
            reactor_.RunPosted();
            if (result_ != 0) break;
            if (duringWait) duringWait(*this);
            if (result_ != 0) break;
            if (std::chrono::steady_clock::now() > until) {
                ADD_FAILURE() << "a modal wait of the dialogue never ended";
                result_ = ModalStopped;
                break;
            }
            reactor_.PollOnce(5);
        }
        visible = false;
        return result_;
    }

    // Runs at every turn of a modal wait: a test presses buttons from here.
    std::function<void(FakeDialogueWindow&)> duringWait;

    std::vector<std::string> statusTexts;
    int gauge = 0;
    int maxGauge = 0;
    int waits = 0;
    bool visible = false;
    bool connectStopShown = false;
    bool stopShown = true;

private:
    ManualReactor& reactor_;
    int result_ = 0;
};

} // namespace tavo::test
