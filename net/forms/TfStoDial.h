// The server-dialogue form through which every HTTP exchange of the program passes.
#pragma once

#include "net/DialogueLog.h"

#include <QDialog>
#include <cstdint>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tavo {

class TfStoDial : public QDialog {
    Q_OBJECT
public:
    explicit TfStoDial(QWidget* parent = nullptr);
    ~TfStoDial() override;

    // The trace of page and form calls; null unless the program start-up points it at a log.
    void SetDebugLog(DialogueLog* log) { debugLog_ = log; }
    DialogueLog* DebugLog() const { return debugLog_; }

    std::string DialogueHost;
    std::uint16_t DialoguePort = 80;

    QLabel* Label1 = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QPushButton* BChiudi = nullptr;
    QPushButton* BFconnect = nullptr;

private:
    DialogueLog* debugLog_ = nullptr;
};

// The one instance, created at program start.
extern TfStoDial* fStoDial;

} // namespace tavo
