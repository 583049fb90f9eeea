// Where the server dialogue writes its trace of page and form calls (a memo of the tools window).
#pragma once

#include <string_view>

namespace tavo {

class DialogueLog {
public:
    virtual ~DialogueLog() = default;
    // Appends one line (Windows-1252). Returns false when the log is full and refuses it.
    virtual bool AddLine(std::string_view line) = 0;
    virtual void DeleteFirstLine() = 0;
    // Lines added between these two calls may be shown at once.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
};

} // namespace tavo
