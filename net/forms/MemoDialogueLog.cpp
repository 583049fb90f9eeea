// Log lines appended to a memo, refused when the memo is full.
#include "net/forms/MemoDialogueLog.h"

#include "platform/Text.h"

#include <QTextBlock>
#include <QTextCursor>

namespace tavo {

bool MemoDialogueLog::AddLine(std::string_view line) {
    if (!memo_) return true;
    QString text = ToQString(line);
    if (memo_->document()->characterCount() + text.size() + 1 > Capacity) return false;
    memo_->appendPlainText(text);
    return true;
}

void MemoDialogueLog::DeleteFirstLine() {
    if (!memo_) return;
    QTextCursor cursor(memo_->document()->firstBlock());
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void MemoDialogueLog::BeginUpdate() {
    if (memo_) memo_->setUpdatesEnabled(false);
}

void MemoDialogueLog::EndUpdate() {
    if (memo_) memo_->setUpdatesEnabled(true);
}

} // namespace tavo
