// Splitting an answer into lines by LF as its bytes arrive.
#include "net/AnswerLineSplitter.h"

#include <algorithm>

namespace tavo {

size_t AnswerLineSplitter::Feed(const char* data, size_t n,
                                const std::function<bool(std::string&&)>& onLine) {
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        if (data[i] != '\n') continue;
        // Only the first maxLine + 1 bytes of a line matter: maxLine are kept, and one more
        // tells whether a CR stood right before the LF.
        size_t room = overflow ? 0 : maxLine_ + 1 - std::min(maxLine_ + 1, partial.size());
        size_t take = std::min(room, i - start);
        if (i - start > take) overflow = true;
        partial.append(data + start, take);
        start = i + 1;
        if (!onLine(TakeLine())) return start;
    }
    size_t rest = n - start;
    size_t room = overflow ? 0 : maxLine_ + 1 - std::min(maxLine_ + 1, partial.size());
    size_t take = std::min(room, rest);
    if (rest > take) overflow = true;
    partial.append(data + start, take);
    return n;
}

std::string AnswerLineSplitter::TakeLine() {
    std::string line = std::move(partial);
    if (!overflow && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > maxLine_) line.resize(maxLine_);
    Reset();
    return line;
}

} // namespace tavo
