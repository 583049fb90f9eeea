// The server dialogue's log written into a plain-text memo (the tools window's MdbTestLog).
#pragma once

#include "net/DialogueLog.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace tavo {

class MemoDialogueLog : public DialogueLog {
public:
    // A memo of the original platform held at most this many characters and refused more.
    static constexpr int Capacity = 30000;

    explicit MemoDialogueLog(QPlainTextEdit* memo) : memo_(memo) {}

    bool AddLine(std::string_view line) override;
    void DeleteFirstLine() override;
    void BeginUpdate() override;
    void EndUpdate() override;

private:
    QPointer<QPlainTextEdit> memo_;
};

} // namespace tavo
