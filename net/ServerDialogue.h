// The server dialogue's transfer engine: text exchanges, GET into a file and the file upload,
// each run over one client socket while the dialogue's window waits modally.
#pragma once

#include "net/AnswerStream.h"
#include "net/ClientSocket.h"
#include "net/DialogueLog.h"
#include "net/DialogueWindow.h"
#include "net/HttpAnswer.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tavo {

// A local file could not be read or written.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class UploadOutcome { Completed, Stopped, Failed, ReadError };

// Which whole answers replace a download's destination.
enum class KeepAnswer {
    Success, // only a 2xx answer: an error page never overwrites the user's file
    Any,     // any answer that arrived whole (a scratch file whose caller shows error pages too)
};

// Where a transfer stands. Receiving follows each of its two waiting states: 3 to 4, 6 to 7.
enum class TransferState : uint8_t {
    Opening = 0,
    EarlyData = 1,      // answer data on the upload socket before sending began
    Sending = 2,        // the request loaded and being sent
    AnswerAwaited = 3,  // request (and file) wholly sent
    ReceivingLines = 4, // answer lines (a download's header lines)
    ReceivingFile = 5,  // a download's body going to its file
    EarlyAnswer = 6,    // an upload's answer arriving before the upload was done
    ReceivingEarlyLines = 7,
};

// How much of each line of a text answer the answer memo keeps.
enum class AnswerLines {
    Cut,   // 255 characters, as the upload script's answers have always been read
    Whole, // the whole line (page and form calls, whose answers are pages and lists)
};

class ServerDialogue {
public:
    static constexpr int SendBufferSize = 32640;
    static constexpr int ReceiveBufferSize = 32001;
    static constexpr int LineBufferSize = 32000;

    ServerDialogue(SocketReactor& reactor, DialogueWindow& window,
                   const std::string& defaultServer = "127.0.0.1");
    ~ServerDialogue();
    ServerDialogue(const ServerDialogue&) = delete;
    ServerDialogue& operator=(const ServerDialogue&) = delete;

    // Set by the callers before each operation.
    std::string DialogueHost;
    std::uint16_t DialoguePort = 80;
    // The work folder (setting LavoroPath) under which FetchServerText keeps its file.
    std::string WorkFolder;
    DialogueLog* DebugLog = nullptr;
    std::string PassValue; // pass= of the upload-script requests

    // The request being composed and the default answer memo.
    MemoLines MemoTxBuf;
    MemoLines MemoRxBuf;

    TClientSocket ClientSocketDialoga; // text exchanges
    TClientSocket ClientSocketBin;     // file upload
    TClientSocket ClientSocketGB;      // file download
    TClientSocket CSLista;             // placed on the form, used by nothing

    // Text exchange: sends the request memo (every line ended by CR LF) or, with none, the text
    // already in the send buffer, and puts the answer's lines into `answer`.
    void SendRequest(MemoLines& answer, const MemoLines* request,
                     AnswerLines lines = AnswerLines::Cut);
    // Puts a request straight into the send buffer (cut to fit, NUL-terminated).
    void SetSendText(std::string_view text);
    std::string_view SendText() const;

    // GET into a file: the HTTP status, 400 when no status line came, 0 when stopped or failed.
    // The file is replaced only when the answer arrived whole (and, by default, with a 2xx
    // status); otherwise it stays as it was.
    int DownloadToFile(std::string_view path, const std::string& localFile,
                       KeepAnswer keep = KeepAnswer::Success);
    // GET of the body into a memo; returns what DownloadToFile returned.
    int FetchServerText(std::string_view path, MemoLines& memo);

    // Upload: opens the file, lets `composeHead` put the request head (given the file size) into
    // MemoTxBuf, then sends the head and the file's bytes over ClientSocketBin; the answer goes
    // to MemoRxBuf. Failures are shown here; the file is closed on every path.
    UploadOutcome UploadFile(const std::string& localPath,
                             const std::function<void(std::int64_t size)>& composeHead);

    void AbortDialogue();
    void StopPressed(); // the stop button while transferring
    bool CheckYesAnswer(const MemoLines& memo);

    void ShowDialogueInfo(std::string_view text);
    void ShowDialogueError(std::string_view text);

    TransferState DialogueState() const { return state_; }
    // The last exchange was ended by the user (either stop button).
    bool LastExchangeStopped() const { return stopped_; }
    bool DialogueActive() const { return active_; }
    std::string PendingMessage;

private:
    enum class Kind { Text, Download, Upload };
    enum class Outcome { Done, Stopped, Failed };

    void PrepareSockets();
    void LoadSendBuffer(const MemoLines* request);
    void EndDialogue() { active_ = false; }
    Outcome RunExchange(TClientSocket& s, Kind kind, MemoLines* answer, const MemoLines* request);
    Outcome RunWaits(TClientSocket& s, Kind kind, const MemoLines* request);
    int Wait();
    void Guard(void (ServerDialogue::*handler)(TSocket&), TSocket& socket);
    void Bind(TClientSocket& s, void (ServerDialogue::*onRead)(TSocket&),
              void (ServerDialogue::*onWrite)(TSocket&));
    void CloseQuietly(TClientSocket& s);

    void OnConnect(TSocket& socket);
    void OnDisconnect(TSocket& socket);
    void TextWrite(TSocket& socket);
    void TextRead(TSocket& socket);
    void UploadRead(TSocket& socket);
    void UploadWrite(TSocket& socket);
    void DownloadRead(TSocket& socket);
    void WriteToFile(const char* data, size_t n);
    void CloseUploadFile();
    // A text answer known to be cut short is no answer: its memo is emptied (and, when the
    // server closed as if it were whole, the failure shown).
    void DropShortAnswer(Outcome outcome);

    SocketReactor& reactor_;
    DialogueWindow& window_;
    std::unique_ptr<char[]> sendBuffer_;
    std::unique_ptr<char[]> receiveBuffer_;
    std::unique_ptr<char[]> chunkBuffer_; // the upload's file data, apart from the answer
    TextAnswer text_;
    AnswerStream download_;
    MemoLines* answerMemo_ = nullptr;
    Kind kind_ = Kind::Text;
    bool active_ = false;
    TransferState state_ = TransferState::Opening;
    int sendTotal_ = 0;
    int sentCount_ = 0;

    // Download.
    std::int64_t bytesWritten_ = 0;
    int downloadFd_ = -1;

    // Upload.
    std::FILE* uploadFile_ = nullptr;
    std::int64_t chunkOffset_ = 0;
    std::int64_t chunkRemaining_ = 0;
    std::int64_t fileSize_ = 0;
    std::int64_t fileRemaining_ = 0;

    bool waiting_ = false;
    bool stopped_ = false;
    std::exception_ptr handlerError_;
};

} // namespace tavo
