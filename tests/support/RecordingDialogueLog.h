// The server dialogue's trace for tests: the lines it was given, refused past a capacity.
#pragma once

#include "net/DialogueLog.h"

#include <string>
#include <vector>

namespace tavo::test {

class RecordingDialogueLog : public DialogueLog {
public:
    explicit RecordingDialogueLog(size_t capacity = 100000) : capacity_(capacity) {}

    bool AddLine(std::string_view line) override {
        if (lines.size() >= capacity_) return false;
        lines.emplace_back(line);
        return true;
    }
    void DeleteFirstLine() override {
        if (!lines.empty()) lines.erase(lines.begin());
    }
    void BeginUpdate() override { ++batches; }

    // The lines as the memo shows them, each ended by a line feed.
    std::string Text() const {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

    std::vector<std::string> lines;
    int batches = 0;

private:
    size_t capacity_;
};

} // namespace tavo::test
