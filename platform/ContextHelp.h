// The editor's side of the help conversation with the reader program.
//
// The conversation runs over a Unix-domain socket named after the service and topic. The
// client connects, writes the macro text (Windows-1252) ended by one NUL byte, and
// reads one byte back: '1' when the server carried the macro out, '0' when not. Then
// it closes. The socket lives in the user's runtime folder, so other users cannot
// answer in the reader's place.
//
// The conversation runs on the window's event loop, driven by the socket's signals:
// asking for help returns at once and the window goes on working while the reader
// starts and answers.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QTimer;

namespace tavo {

class LocalStream;

inline constexpr const char* HelpService = "TAVOrd";
inline constexpr const char* HelpTopic = "needhelp";

// The socket the reader program listens on for this user.
QString HelpSocketName();

// "visualizza " + the help hypertext's path + " " + the page in decimal.
std::string ContextHelpMacro(const std::string& helpFile, int page);

class ContextHelpClient : public QObject {
    Q_OBJECT
public:
    explicit ContextHelpClient(QObject* parent = nullptr);
    ~ContextHelpClient() override;

    // Asks the reader to show a page of the help hypertext; failures are shown
    // when the conversation ends. While a request is under way a new one starts
    // no second reader: before the macro is sent it takes the earlier one's
    // place, after it, it follows once the answer is in.
    void ShowContextHelp(const std::string& helpFile, int page);
    // True while a request is under way.
    bool Busy() const { return state_ != State::Idle; }

    // Where to connect (HelpSocketName() unless a test sets another).
    QString socketName;
    // Starts the reader with the argument needhelp when no server answers (the
    // reader program beside this one, else `tavord` on PATH): its process id, or
    // 0 when it cannot be started.
    std::function<int64_t()> startReader;
    // Ends a reader started here that never answered (SIGTERM to its process).
    std::function<void(int64_t)> stopReader;
    // How long to keep trying to connect after starting the reader, and how long to
    // wait for the answer to the macro.
    int startWaitMs = 10000;
    int answerWaitMs = 10000;

signals:
    // A request has ended, answered or not.
    void finished();

private:
    enum class State { Idle, Connecting, StartingReader, Waiting };
    struct HelpRequest {
        std::string file;
        int page = 0;
    };
    // Answered: '1'; Refused: another answer; NoReader: no reader could be reached;
    // NoAnswer: the conversation ended, or timed out, without an answer.
    enum class Outcome { Answered, Refused, NoReader, NoAnswer };
    void Begin(HelpRequest request);
    void Connect();
    void Connected();
    void ConnectFailed();
    void AnswerArrived();
    void TimedOut();
    void Finish(Outcome outcome);
    void DropSocket();

    State state_ = State::Idle;
    HelpRequest request_;
    std::optional<HelpRequest> next_;
    int64_t startedReader_ = 0; // the reader started for this request, until it answers
    LocalStream* socket_ = nullptr;
    QTimer* timer_ = nullptr; // the wait for the reader to listen, then for the answer
    QTimer* retry_ = nullptr; // the pause between two tries to connect
};

// The program's help client, made on first use; every help button goes through it.
ContextHelpClient& ProgramHelpClient();

// ShowContextHelp of the program's client, for the help hypertext in the work folder.
void ShowContextHelp(int page);

} // namespace tavo
