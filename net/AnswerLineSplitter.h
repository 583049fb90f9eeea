// The lines of an answer as its bytes arrive, each cut to what a memo line keeps.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tavo {

// A line longer than the receive buffer is cut, never waited on: of each line `maxLine`
// characters are kept (255, what a memo line of the upload script's answers keeps), and a CR
// before its LF is dropped.
class AnswerLineSplitter {
public:
    static constexpr size_t MaxLine = 255;

    explicit AnswerLineSplitter(size_t maxLine = MaxLine) : maxLine_(maxLine) {}
    void SetMaxLine(size_t maxLine) { maxLine_ = maxLine; }

    void Reset() {
        partial.clear();
        overflow = false;
    }
    // Feeds bytes; calls onLine for each complete line until it returns false. Returns the
    // count of bytes consumed.
    size_t Feed(const char* data, size_t n, const std::function<bool(std::string&&)>& onLine);
    // The line begun so far (the last line of an answer that ends without a line end).
    std::string TakeLine();
    bool HasPartial() const { return !partial.empty() || overflow; }

private:
    std::string partial;
    bool overflow = false;
    size_t maxLine_;
};

} // namespace tavo
