// The memo search over the memo's characters.
#include "app/FindInMemo.h"

#include "platform/Text.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include <string>

namespace tavo {

bool FindInMemo(QPlainTextEdit& memo, const QString& pattern, const FindOptions& options) {
    const std::string wanted = FromQString(pattern.left(255));
    if (wanted.empty() || memo.document()->isEmpty()) return false;
    // One byte a character, so positions in the copy are the memo's positions
    // (a line break is one character in the memo and in the copy).
    const std::string text = FromQString(memo.toPlainText());
    QTextCursor cursor = memo.textCursor();
    const int start = cursor.selectionStart();
    const std::optional<int> found = FindInBuffer(text.data(), static_cast<int>(text.size()), start,
                                                  cursor.selectionEnd() - start, wanted, options);
    if (!found) return false;
    cursor.setPosition(*found);
    cursor.setPosition(*found + static_cast<int>(wanted.size()), QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
    memo.ensureCursorVisible();
    return true;
}

} // namespace tavo
