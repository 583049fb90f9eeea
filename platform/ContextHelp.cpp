// The help client over a Unix-domain socket.
#include "platform/ContextHelp.h"

#include "document/Messages.h"
#include "document/ProgramSettings.h"
#include "platform/LocalSocket.h"
#include "platform/ProgramStart.h"
#include "platform/Text.h"
#include "platform/core/WindowsDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace tavo {

QString HelpSocketName() {
    const QString name = QStringLiteral("%1.%2").arg(HelpService, HelpTopic);
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) return QDir(runtime).filePath(name);
    return QDir(QDir::tempPath()).filePath(name + QStringLiteral("-%1").arg(getuid()));
}

std::string ContextHelpMacro(const std::string& helpFile, int page) {
    return "visualizza " + helpFile + " " + std::to_string(page);
}

namespace {

const char* const NoAnswerMessage = "Non riesco ad avviare l'applicazione TAVOreader\r\n"
                                    "per fornire l'help context-sensitive.\r\n"
                                    "Controlla sia installata correttamente.";
// The pause between two tries to reach a reader that is starting.
constexpr int RetryMs = 150;

int64_t StartReaderProgram() {
    std::string program = "tavord";
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.isEmpty()) {
        auto beside = FindFileNoCase(FromQString(dir), "tavord");
        if (std::filesystem::exists(beside)) program = beside.string();
    }
    int64_t pid = 0;
    if (!StartProgram(program, {HelpTopic}, nullptr, &pid)) return 0;
    return pid > 0 ? pid : -1; // started, though its id is not known
}

void StopReaderProgram(int64_t pid) {
    if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGTERM);
}

} // namespace

ContextHelpClient::ContextHelpClient(QObject* parent)
    : QObject(parent), socketName(HelpSocketName()), startReader(StartReaderProgram),
      stopReader(StopReaderProgram) {
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &ContextHelpClient::TimedOut);
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    retry_->setInterval(RetryMs);
    connect(retry_, &QTimer::timeout, this, &ContextHelpClient::Connect);
}

ContextHelpClient::~ContextHelpClient() {
    // A reader started for a request that is still unanswered is not left behind.
    if (startedReader_ && stopReader) stopReader(startedReader_);
}

void ContextHelpClient::ShowContextHelp(const std::string& helpFile, int page) {
    if (socketName.isEmpty()) {
        ShowInfo("No set link!");
        return;
    }
    HelpRequest request{helpFile, page};
    switch (state_) {
    case State::Idle: Begin(std::move(request)); break;
    case State::Connecting:
    case State::StartingReader:
        request_ = std::move(request); // nothing sent yet: the newest is asked
        break;
    case State::Waiting: next_ = std::move(request); break;
    }
}

void ContextHelpClient::Begin(HelpRequest request) {
    request_ = std::move(request);
    startedReader_ = 0;
    state_ = State::Connecting;
    Connect();
}

void ContextHelpClient::Connect() {
    DropSocket();
    socket_ = new LocalStream(this);
    connect(socket_, &LocalStream::connected, this, &ContextHelpClient::Connected);
    connect(socket_, &LocalStream::failed, this, &ContextHelpClient::ConnectFailed);
    connect(socket_, &LocalStream::readyRead, this, &ContextHelpClient::AnswerArrived);
    connect(socket_, &LocalStream::disconnected, this, &ContextHelpClient::AnswerArrived);
    socket_->ConnectTo(socketName);
}

void ContextHelpClient::ConnectFailed() {
    if (state_ == State::Connecting) {
        // No server answers: start the reader, which waits for help requests, and
        // try again until it listens.
        startedReader_ = startReader ? startReader() : 0;
        if (startedReader_ == 0) return Finish(Outcome::NoReader);
        state_ = State::StartingReader;
        timer_->start(startWaitMs);
    }
    if (state_ == State::StartingReader) retry_->start();
}

void ContextHelpClient::Connected() {
    if (state_ != State::Connecting && state_ != State::StartingReader) return;
    retry_->stop();
    state_ = State::Waiting;
    const std::string macro = ContextHelpMacro(request_.file, request_.page);
    socket_->Write(macro.data(), static_cast<qsizetype>(macro.size()));
    socket_->Write("\0", 1);
    timer_->start(answerWaitMs);
}

void ContextHelpClient::AnswerArrived() {
    if (state_ != State::Waiting || !socket_) return;
    char answer = 0;
    if (socket_->GetChar(&answer)) {
        return Finish(answer == '1' ? Outcome::Answered : Outcome::Refused);
    }
    // The conversation ended with no answer in it.
    if (!socket_->IsOpen()) Finish(Outcome::NoAnswer);
}

void ContextHelpClient::TimedOut() {
    if (state_ == State::StartingReader) Finish(Outcome::NoReader);
    else if (state_ == State::Waiting) Finish(Outcome::NoAnswer);
}

void ContextHelpClient::Finish(Outcome outcome) {
    timer_->stop();
    retry_->stop();
    DropSocket();
    const bool reached = outcome == Outcome::Answered || outcome == Outcome::Refused;
    // A reader started for this request that never answered is ended.
    const int64_t unanswered = reached ? 0 : startedReader_;
    startedReader_ = 0;
    std::optional<HelpRequest> next = std::exchange(next_, std::nullopt);
    state_ = State::Idle;
    if (unanswered && stopReader) stopReader(unanswered);
    if (outcome == Outcome::NoReader) ShowInfo("No open link!");
    else if (outcome != Outcome::Answered) ShowWarning(NoAnswerMessage);
    emit finished();
    // A request made meanwhile follows, when a reader was there to take it.
    if (next && reached && state_ == State::Idle) Begin(std::move(*next));
}

void ContextHelpClient::DropSocket() {
    if (!socket_) return;
    socket_->disconnect(this);
    socket_->Abort();
    socket_->deleteLater();
    socket_ = nullptr;
}

ContextHelpClient& ProgramHelpClient() {
    static QPointer<ContextHelpClient> client;
    if (!client) client = new ContextHelpClient(QCoreApplication::instance());
    return *client;
}

void ShowContextHelp(int page) {
    ProgramHelpClient().ShowContextHelp(ProgramSettings.LavoroPath + "selfhelp.kvx", page);
}

} // namespace tavo
