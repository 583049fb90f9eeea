// The system's message and question boxes shown as QMessageBox windows.
#pragma once

#include "document/Messages.h"

namespace tavo {

class QtMessageSink : public MessageSink {
public:
    // Installs itself as the program's sink; the previous one comes back when it goes.
    QtMessageSink();
    ~QtMessageSink() override;
    QtMessageSink(const QtMessageSink&) = delete;
    QtMessageSink& operator=(const QtMessageSink&) = delete;

    int Show(MessageKind kind, const std::string& title, const std::string& text,
             bool taskModal) override;

private:
    MessageSink* previous_ = nullptr;
};

} // namespace tavo
