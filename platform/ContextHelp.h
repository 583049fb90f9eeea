// The editor's side of the help conversation with the reader program.
//
// The conversation runs over a local socket named after the service and topic. The
// client connects, writes the macro text (Windows-1252) ended by one NUL byte, and
// reads one byte back: '1' when the server carried the macro out, '0' when not. Then
// it closes. The socket lives in the user's runtime folder, so other users cannot
// answer in the reader's place.
#pragma once

#include <QString>
#include <functional>
#include <string>

namespace tavo {

inline constexpr const char* HelpService = "TAVOrd";
inline constexpr const char* HelpTopic = "needhelp";

// The socket the reader program listens on for this user.
QString HelpSocketName();

// "visualizza " + LavoroPath + "selfhelp.kvx " + the page in decimal.
std::string ContextHelpMacro(int page);

class ContextHelpClient {
public:
    ContextHelpClient();

    // Asks the reader to show a page of the help hypertext; failures are shown.
    void ShowContextHelp(int page);

    // Where to connect (HelpSocketName() unless a test sets another).
    QString socketName;
    // Starts the reader with the argument needhelp when no server answers (the
    // reader program beside this one, else `tavord` on PATH). False when it cannot.
    std::function<bool()> startReader;
    // How long to keep trying to connect after starting the reader, and how long to
    // wait for the answer to the macro.
    int startWaitMs = 10000;
    int answerWaitMs = 10000;
};

// ShowContextHelp with a client of default settings.
void ShowContextHelp(int page);

} // namespace tavo
