// Finding text in a memo: the match becomes the memo's selection.
#pragma once

#include "document/MemoSearch.h"

class QPlainTextEdit;
class QString;

namespace tavo {

// Searches the memo's text from its selection (forward from its end, backward from
// its start) for `pattern` (its first 255 characters). False when the pattern or the
// memo is empty or nothing matches; the selection is then left as it was.
bool FindInMemo(QPlainTextEdit& memo, const QString& pattern, const FindOptions& options);

} // namespace tavo
