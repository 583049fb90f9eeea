// The server-dialogue form through which every HTTP exchange of the program passes.
#pragma once

#include "net/DialogueLog.h"
#include "net/DialogueWindow.h"
#include "net/ServerDialogue.h"
#include "net/forms/QtSocketReactor.h"

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tavo {

class TfStoDial : public QDialog, public DialogueWindow {
    Q_OBJECT
public:
    // The server the form starts with, until a caller sets one.
    static constexpr const char* DefaultServer = "127.0.0.1";

    explicit TfStoDial(QWidget* parent = nullptr);
    ~TfStoDial() override;

    // The trace of page and form calls; null unless the program start-up points it at a log.
    void SetDebugLog(DialogueLog* log) { Dialogue().DebugLog = log; }
    DialogueLog* DebugLog() const { return engine_->DebugLog; }

    // The transfer engine with the sockets, the request and answer memos and the buffers.
    ServerDialogue& Dialogue() { return *engine_; }
    std::string& DialogueHost() { return engine_->DialogueHost; }
    std::uint16_t& DialoguePort() { return engine_->DialoguePort; }
    void SetServer(const std::string& host, std::uint16_t port) {
        engine_->DialogueHost = host;
        engine_->DialoguePort = port;
    }

    void SendRequest(MemoLines& answer, const MemoLines* request) {
        engine_->SendRequest(answer, request);
    }
    int DownloadToFile(std::string_view path, const std::string& localFile,
                       KeepAnswer keep = KeepAnswer::Success) {
        return engine_->DownloadToFile(path, localFile, keep);
    }
    // The file is kept under the work folder of the settings.
    int FetchServerText(std::string_view path, MemoLines& memo);
    void AbortDialogue() { engine_->AbortDialogue(); }
    bool CheckYesAnswer(const MemoLines& memo) { return engine_->CheckYesAnswer(memo); }

    QLabel* Label1 = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QPushButton* BChiudi = nullptr;
    QPushButton* BFconnect = nullptr;
    QLabel* Label2 = nullptr;

    // DialogueWindow
    void SetStatusText(std::string_view text) override;
    void SetGauge(std::int64_t percent) override;
    void ShowConnectStop(bool shown) override;
    void ShowStop(bool shown) override;
    void HideWindow() override { hide(); }
    bool WindowVisible() const override { return isVisible(); }
    int RunModal() override { return exec(); }
    void SetModalResult(int result) override { done(result); }

public slots:
    void BChiudiClick();
    // The close box and Escape stop like the button that is shown.
    void reject() override;

private:
    QtSocketReactor reactor_;
    std::unique_ptr<ServerDialogue> engine_;
};

// The one instance, created at program start.
extern TfStoDial* fStoDial;

} // namespace tavo
