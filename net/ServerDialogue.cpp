// The transfer engine of the server dialogue: request out, answer in, through two modal waits.
#include "net/ServerDialogue.h"

#include "document/CommonServices.h"
#include "document/Messages.h"
#include "platform/core/InstanceFolders.h"
#include "platform/core/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tavo {

namespace {

mode_t CurrentUmask() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

// ---- set-up ----

ServerDialogue::ServerDialogue(SocketReactor& reactor, DialogueWindow& window,
                               const std::string& defaultServer)
    : ClientSocketDialoga(reactor), ClientSocketBin(reactor), ClientSocketGB(reactor),
      CSLista(reactor), reactor_(reactor), window_(window), sendBuffer_(new char[SendBufferSize]()),
      receiveBuffer_(new char[ReceiveBufferSize]()), chunkBuffer_(new char[ReceiveBufferSize]()) {
    DialogueHost = defaultServer;
    DialoguePort = 80;
    for (TClientSocket* s : {&ClientSocketDialoga, &ClientSocketBin, &ClientSocketGB, &CSLista}) {
        s->SetAddress(defaultServer);
        s->SetPort(80);
        s->SetTimeOut(30);
    }
    Bind(ClientSocketDialoga, &ServerDialogue::TextRead, &ServerDialogue::TextWrite);
    Bind(ClientSocketBin, &ServerDialogue::UploadRead, &ServerDialogue::UploadWrite);
    Bind(ClientSocketGB, &ServerDialogue::DownloadRead, &ServerDialogue::TextWrite);
}

ServerDialogue::~ServerDialogue() {
    CloseUploadFile();
    if (downloadFd_ >= 0) ::close(downloadFd_);
}

void ServerDialogue::Bind(TClientSocket& s, void (ServerDialogue::*onRead)(TSocket&),
                          void (ServerDialogue::*onWrite)(TSocket&)) {
    s.OnConnect = [this](TSockCtrl&, TSocket& so) { Guard(&ServerDialogue::OnConnect, so); };
    s.OnDisconnect = [this](TSockCtrl&, TSocket& so) { Guard(&ServerDialogue::OnDisconnect, so); };
    s.OnRead = [this, onRead](TSockCtrl&, TSocket& so) { Guard(onRead, so); };
    s.OnWrite = [this, onWrite](TSockCtrl&, TSocket& so) { Guard(onWrite, so); };
}

void ServerDialogue::Guard(void (ServerDialogue::*handler)(TSocket&), TSocket& socket) {
    // An error in a handler ends the wait it ran in; the operation then handles it.
    try {
        (this->*handler)(socket);
    } catch (...) {
        if (waiting_) {
            if (!handlerError_) handlerError_ = std::current_exception();
            window_.SetModalResult(ModalHandlerFailed);
        }
    }
}

void ServerDialogue::ShowDialogueInfo(std::string_view text) {
    ShowMessage(MessageKind::Info, TitleInfo, text, false);
}

void ServerDialogue::ShowDialogueError(std::string_view text) {
    ShowMessage(MessageKind::Error, TitleError, text, false);
}

void ServerDialogue::PrepareSockets() {
    active_ = true;
    for (TClientSocket* s : {&ClientSocketDialoga, &ClientSocketBin, &ClientSocketGB}) {
        s->SetTimeOut(60);
        if (!DialogueHost.empty() && DialogueHost[0] >= '0' && DialogueHost[0] <= '9')
            s->SetAddress(DialogueHost);
        else s->SetHost(DialogueHost);
        s->SetPort(DialoguePort);
    }
    window_.SetStatusText("Sto contattando: " + DialogueHost);
}

void ServerDialogue::SetSendText(std::string_view text) {
    size_t n = std::min<size_t>(text.size(), SendBufferSize - 1);
    std::memcpy(sendBuffer_.get(), text.data(), n);
    sendBuffer_[n] = '\0';
}

std::string_view ServerDialogue::SendText() const { return sendBuffer_.get(); }

void ServerDialogue::LoadSendBuffer(const MemoLines* request) {
    if (request) {
        std::string text;
        for (const std::string& line : *request) {
            text += line;
            text += "\r\n";
        }
        SetSendText(text);
    }
    sentCount_ = 0;
    sendTotal_ = static_cast<int>(std::strlen(sendBuffer_.get()));
    state_ = TransferState::Sending;
}

void ServerDialogue::CloseQuietly(TClientSocket& s) {
    TSocket* so = s.Socket();
    if (!so || so->Handle() < 0) return;
    try {
        s.CloseConnection();
    } catch (const ESockError&) {}
}

void ServerDialogue::AbortDialogue() {
    active_ = false;
    for (TClientSocket* s : {&ClientSocketDialoga, &ClientSocketBin, &ClientSocketGB}) {
        s->SetTimeOut(1);
        s->CancelBlockingCall();
        // A socket still connecting is closed too, so that its late connect cannot end a
        // later wait.
        CloseQuietly(*s);
    }
    if (!PendingMessage.empty()) {
        std::string message = std::move(PendingMessage);
        PendingMessage.clear();
        ShowDialogueInfo(message);
    }
}

void ServerDialogue::StopPressed() {
    AbortDialogue();
    ShowDialogueInfo("Interrotto dall'utente!");
    EndDialogue();
    window_.SetModalResult(ModalStopped);
}

int ServerDialogue::Wait() {
    handlerError_ = nullptr;
    waiting_ = true;
    int result = window_.RunModal();
    waiting_ = false;
    if (handlerError_) {
        std::exception_ptr e = handlerError_;
        handlerError_ = nullptr;
        std::rethrow_exception(e);
    }
    return result;
}

// ---- the two waits ----

ServerDialogue::Outcome ServerDialogue::RunExchange(TClientSocket& s, Kind kind, MemoLines* answer,
                                                    const MemoLines* request) {
    state_ = TransferState::Opening;
    kind_ = kind;
    stopped_ = false;
    if (answer) answerMemo_ = answer;
    text_.Reset();
    download_.Reset();
    Outcome outcome = RunWaits(s, kind, request);
    stopped_ = outcome == Outcome::Stopped;
    return outcome;
}

ServerDialogue::Outcome ServerDialogue::RunWaits(TClientSocket& s, Kind kind,
                                                 const MemoLines* request) {
    try {
        PrepareSockets();
        s.OpenConnection();
        LoadSendBuffer(request);
        window_.ShowConnectStop(true);
        window_.ShowStop(false);
        window_.HideWindow();

        if (!s.IsConnected()) {
            int result = Wait();
            if (result == ModalConnectStopped) {
                window_.ShowConnectStop(false);
                ShowDialogueInfo("Interrotto dall'utente");
                AbortDialogue();
                EndDialogue();
                window_.HideWindow();
                window_.ShowStop(true);
                return Outcome::Stopped;
            }
            if (result == ModalStopped) {
                CloseQuietly(s);
                return Outcome::Stopped;
            }
        }

        window_.ShowConnectStop(false);
        window_.ShowStop(true);
        if (kind == Kind::Upload) UploadWrite(*s.Socket());
        else TextWrite(*s.Socket());
        window_.HideWindow();

        int result = Wait();
        if (result == ModalStopped) {
            CloseQuietly(s);
            return Outcome::Stopped;
        }
        return Outcome::Done;
    } catch (const EInOutError&) {
        if (kind == Kind::Upload) {
            ShowDialogueInfo("Errore in lettura file!");
        } else if (active_) {
            ShowDialogueInfo("Problema nella connessione. Controllare i parametri.");
        }
        EndDialogue();
    } catch (const std::exception&) {
        if (kind == Kind::Upload) {
            if (state_ < TransferState::AnswerAwaited) {
                ShowDialogueError("Probabile accesso negato.");
                state_ = TransferState::EarlyAnswer;
            }
        } else if (active_) {
            std::string message =
                PendingMessage.empty()
                    ? std::string("Problema nella connessione. Controllare i parametri.")
                    : PendingMessage;
            PendingMessage.clear();
            ShowDialogueInfo(message);
        }
        EndDialogue();
    }
    // A failed exchange leaves no socket behind whose events could reach a later one.
    CloseQuietly(s);
    window_.HideWindow();
    window_.ShowStop(true);
    window_.ShowConnectStop(false);
    return Outcome::Failed;
}

// ---- handlers shared by the three sockets ----

void ServerDialogue::OnConnect(TSocket&) {
    window_.SetStatusText("Mi sono connesso.");
    if (window_.WindowVisible()) window_.SetModalResult(ModalConnected);
}

void ServerDialogue::OnDisconnect(TSocket& socket) {
    if (kind_ != Kind::Download && answerMemo_ &&
        (state_ == TransferState::ReceivingLines || state_ == TransferState::ReceivingEarlyLines))
        text_.Close(*answerMemo_);
    window_.SetStatusText("Connessione conclusa.");
    socket.Owner()->CloseConnection();
    window_.SetModalResult(ModalConnected);
    EndDialogue();
}

void ServerDialogue::TextWrite(TSocket& socket) {
    if (sentCount_ < sendTotal_) {
        sentCount_ += socket.SendData(sendBuffer_.get() + sentCount_, sendTotal_ - sentCount_);
        window_.SetGauge(GaugePercent(sentCount_, sendTotal_));
        if (sentCount_ >= sendTotal_) state_ = TransferState::AnswerAwaited;
    } else if (state_ == TransferState::Sending) {
        state_ = TransferState::AnswerAwaited; // nothing to send
    }
}

void ServerDialogue::TextRead(TSocket& socket) {
    if (state_ == TransferState::AnswerAwaited || state_ == TransferState::EarlyAnswer) {
        window_.SetStatusText("Sto ricevendo...");
        text_.Reset();
        if (answerMemo_) answerMemo_->clear();
        state_ = state_ == TransferState::AnswerAwaited ? TransferState::ReceivingLines
                                                        : TransferState::ReceivingEarlyLines;
    }
    if (state_ != TransferState::ReceivingLines && state_ != TransferState::ReceivingEarlyLines)
        return;
    int received = socket.ReceiveData(receiveBuffer_.get(), LineBufferSize);
    if (received <= 0) return;
    MemoLines ignored;
    text_.Feed(receiveBuffer_.get(), static_cast<size_t>(received),
               answerMemo_ ? *answerMemo_ : ignored);
}

void ServerDialogue::DropShortAnswer(Outcome outcome) {
    if (!answerMemo_ ||
        (state_ != TransferState::ReceivingLines && state_ != TransferState::ReceivingEarlyLines) ||
        !text_.Stream().CutShort())
        return;
    answerMemo_->clear();
    if (outcome == Outcome::Done)
        ShowDialogueInfo("Problema nella connessione. Controllare i parametri.");
}

void ServerDialogue::UploadRead(TSocket& socket) {
    if (state_ == TransferState::Opening) {
        state_ = TransferState::EarlyData;
        return;
    }
    if (state_ == TransferState::EarlyData || state_ == TransferState::Sending)
        state_ = TransferState::EarlyAnswer;
    TextRead(socket);
}

// ---- GET into a file ----

void ServerDialogue::WriteToFile(const char* data, size_t n) {
    if (downloadFd_ < 0) throw EInOutError("file not open");
    size_t done = 0;
    while (done < n) {
        ssize_t w = ::write(downloadFd_, data + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += static_cast<size_t>(w);
    }
    if (done < n) {
        PendingMessage = "Errore scrivendo su disco.";
        AbortDialogue();
    }
    window_.SetGauge(GaugePercent(bytesWritten_, download_.Header().gaugeLength));
}

void ServerDialogue::DownloadRead(TSocket& socket) {
    try {
        if (state_ == TransferState::AnswerAwaited) {
            download_.Reset();
            state_ = TransferState::ReceivingLines;
            window_.SetGauge(0);
        }
        if (state_ != TransferState::ReceivingLines && state_ != TransferState::ReceivingFile)
            return;
        int received = socket.ReceiveData(
            receiveBuffer_.get(),
            state_ == TransferState::ReceivingLines ? LineBufferSize : ReceiveBufferSize);
        if (received <= 0) return;
        download_.Feed(
            receiveBuffer_.get(), static_cast<size_t>(received), [](std::string&&) {},
            [this](const char* data, size_t n) {
                bytesWritten_ += static_cast<std::int64_t>(n);
                WriteToFile(data, n);
            });
        if (state_ == TransferState::ReceivingLines) window_.SetStatusText("Sto ricevendo...");
        if (download_.HeaderDone()) state_ = TransferState::ReceivingFile;
    } catch (const EInOutError&) {
        ShowDialogueInfo("Errore in scrittura file!");
    }
}

int ServerDialogue::DownloadToFile(std::string_view path, const std::string& localFile,
                                   KeepAnswer keepAnswer) {
    MemoTxBuf.clear();
    MemoTxBuf.push_back("GET " + std::string(path) + " HTTP/1.0");
    MemoTxBuf.push_back("Content-type: application/octet-stream");
    MemoTxBuf.push_back("Content-encoding: binary");
    MemoTxBuf.push_back("");
    if (localFile.empty()) return 0;

    // The answer goes to a file beside the destination, which it replaces only when whole.
    std::string target = ToLocalPath(localFile);
    std::string temp = target + ".partXXXXXX";
    downloadFd_ = ::mkstemp(temp.data());
    if (downloadFd_ < 0) {
        ShowDialogueInfo("Problemi con il file destinazione");
        return 0;
    }
    ::fchmod(downloadFd_, 0666 & ~CurrentUmask());

    bytesWritten_ = 0;
    Outcome outcome = RunExchange(ClientSocketGB, Kind::Download, nullptr, &MemoTxBuf);
    int result = 0;
    bool keep = false;
    if (outcome == Outcome::Done) {
        DownloadVerdict verdict = JudgeDownload(download_, keepAnswer == KeepAnswer::Success);
        result = verdict.status;
        keep = verdict.keep;
        if (verdict.failed)
            ShowDialogueInfo("Problema nella connessione. Controllare i parametri.");
    }
    bool closed = ::close(downloadFd_) == 0;
    downloadFd_ = -1;
    if (keep && closed && ::rename(temp.c_str(), target.c_str()) == 0) return result;
    ::unlink(temp.c_str());
    if (keep) {
        ShowDialogueInfo("Problemi con il file destinazione");
        return 0;
    }
    return result;
}

int ServerDialogue::FetchServerText(std::string_view path, MemoLines& memo) {
    const std::string folder = JoinPath(ToLocalPath(WorkFolder), InstanceHexId());
    ClaimInstanceFolder(folder);
    std::error_code ec;
    std::string file = folder + "/tmp.gtf";
    std::filesystem::remove(file, ec);
    int status = DownloadToFile(path, file, KeepAnswer::Any);

    memo.clear();
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return status;
    std::string text;
    char chunk[8192];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
    std::fclose(f);
    memo = MemoLinesOfText(text);
    return status;
}

// ---- text exchange ----

void ServerDialogue::SendRequest(MemoLines& answer, const MemoLines* request, AnswerLines lines) {
    text_.SetMaxLine(lines == AnswerLines::Whole ? SendBufferSize - 1
                                                 : AnswerLineSplitter::MaxLine);
    DropShortAnswer(RunExchange(ClientSocketDialoga, Kind::Text, &answer, request));
    text_.SetMaxLine(AnswerLineSplitter::MaxLine);
}

bool ServerDialogue::CheckYesAnswer(const MemoLines& memo) {
    std::string body;
    bool yes = CheckYesLines(memo, &body);
    if (IsSuccessStatus(memo[0])) window_.SetStatusText(body);
    return yes;
}

// ---- upload ----

void ServerDialogue::CloseUploadFile() {
    if (uploadFile_) std::fclose(uploadFile_);
    uploadFile_ = nullptr;
}

void ServerDialogue::UploadWrite(TSocket& socket) {
    if (sentCount_ < sendTotal_) {
        sentCount_ += socket.SendData(sendBuffer_.get() + sentCount_, sendTotal_ - sentCount_);
        if (sentCount_ < sendTotal_) return;
        chunkOffset_ = 0;
        chunkRemaining_ = 0;
        window_.SetStatusText("Sto trasmettendo...");
        fileSize_ = fileRemaining_;
    }
    if (!uploadFile_) return; // already all sent
    auto gauge = [this] {
        if (fileSize_ > 0) window_.SetGauge(GaugePercent(fileSize_ - fileRemaining_, fileSize_));
    };
    if (chunkRemaining_ > 0) {
        int sent =
            socket.SendData(chunkBuffer_.get() + chunkOffset_, static_cast<int>(chunkRemaining_));
        gauge();
        chunkOffset_ += sent;
        fileRemaining_ -= sent;
        chunkRemaining_ -= sent;
        if (chunkRemaining_ > 0) return;
    }
    while (fileRemaining_ > 0) {
        size_t got = std::fread(chunkBuffer_.get(), 1, ReceiveBufferSize, uploadFile_);
        if (got == 0) {
            if (std::ferror(uploadFile_)) throw EInOutError("read failed");
            break;
        }
        int sent = socket.SendData(chunkBuffer_.get(), static_cast<int>(got));
        gauge();
        fileRemaining_ -= sent;
        if (static_cast<size_t>(sent) < got) {
            chunkOffset_ = sent;
            chunkRemaining_ = static_cast<std::int64_t>(got) - sent;
            return;
        }
    }
    // An answer that began early keeps its state, so its first lines are not cleared.
    if (state_ == TransferState::Sending) state_ = TransferState::AnswerAwaited;
    CloseUploadFile();
}

UploadOutcome ServerDialogue::UploadFile(const std::string& localPath,
                                         const std::function<void(std::int64_t)>& composeHead) {
    CloseUploadFile();
    uploadFile_ = std::fopen(ToLocalPath(localPath).c_str(), "rb");
    struct stat st {};
    if (!uploadFile_ || ::fstat(::fileno(uploadFile_), &st) != 0 || !S_ISREG(st.st_mode)) {
        CloseUploadFile();
        ShowDialogueInfo("Errore in lettura file!");
        return UploadOutcome::ReadError;
    }
    fileRemaining_ = st.st_size;
    fileSize_ = st.st_size;
    chunkOffset_ = 0;
    chunkRemaining_ = 0;
    composeHead(st.st_size);
    Outcome outcome = RunExchange(ClientSocketBin, Kind::Upload, &MemoRxBuf, &MemoTxBuf);
    CloseUploadFile();
    DropShortAnswer(outcome);
    switch (outcome) {
    case Outcome::Done: return UploadOutcome::Completed;
    case Outcome::Stopped: return UploadOutcome::Stopped;
    default: return UploadOutcome::Failed;
    }
}

} // namespace tavo
