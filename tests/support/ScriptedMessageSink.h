// A message sink for tests: records every box and answers from a script.
#pragma once

#include "document/Messages.h"

#include <deque>
#include <string>
#include <vector>

namespace tavo::test {

struct ShownBox {
    MessageKind kind;
    std::string title;
    std::string text;
    bool taskModal;
};

class ScriptedMessageSink : public MessageSink {
public:
    ScriptedMessageSink() { previous_ = SetMessageSink(this); }
    ~ScriptedMessageSink() override { SetMessageSink(previous_); }
    ScriptedMessageSink(const ScriptedMessageSink&) = delete;
    ScriptedMessageSink& operator=(const ScriptedMessageSink&) = delete;

    // Answers given to questions in turn; when the script runs out, questions get `fallback`.
    void answer(int id) { answers_.push_back(id); }
    int fallback = IDNO;

    int Show(MessageKind kind, const std::string& title, const std::string& text,
             bool taskModal) override {
        shown.push_back({kind, title, text, taskModal});
        if (kind != MessageKind::YesNo && kind != MessageKind::YesNoCancel) return IDOK;
        if (answers_.empty()) return fallback;
        int id = answers_.front();
        answers_.pop_front();
        return id;
    }

    std::vector<ShownBox> shown;
    std::string lastText() const { return shown.empty() ? std::string() : shown.back().text; }

private:
    std::deque<int> answers_;
    MessageSink* previous_ = nullptr;
};

} // namespace tavo::test
