// Page and form calls composed, sent through the server dialogue and traced in its log.
#include "net/PageCalls.h"

#include "document/ProgramSettings.h"
#include "net/HttpAnswer.h"
#include "net/ServerDialogue.h"

#include <algorithm>
#include <exception>

namespace tavo {

const char* const CgiTestAnswer =
    "Errore o modo test non attivato\r\nid\r\nx\r\nQuesto pu\xF2 servire come test\r\nid2\r\nn\r\n";

namespace {

constexpr size_t MaxBlockText = CgiBlockSize - 1;
// The fixed pieces of a request go in only while it stays below this.
constexpr size_t FixedPiecesLimit = 32620;
constexpr size_t SliceLength = 80;
constexpr size_t MaxQueryWord = 127;

const char Hex[] = "0123456789ABCDEF";

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-' || c == '*';
}

std::string Percent(unsigned char c) { return {'%', Hex[c >> 4], Hex[c & 15]}; }

// A trace text: the line ends inside it (the traces begin with one) start new lines.
void AddLog(DialogueLog& log, std::string_view text) {
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        log.AddLine(text.substr(start, i - start));
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
}

// A memo's whole text, every line ended by CR LF, as an answer block holds it.
std::string BlockText(const MemoLines& memo) {
    std::string text;
    for (const std::string& line : memo) {
        if (text.size() >= MaxBlockText) break;
        text += line;
        text += "\r\n";
    }
    if (text.size() > MaxBlockText) text.resize(MaxBlockText);
    return text;
}

void AppendWithin(std::string& text, std::string_view piece, size_t limit) {
    if (text.size() >= limit) return;
    text.append(piece.substr(0, limit - text.size()));
}

void AppendFixed(std::string& text, std::string_view piece) {
    if (text.size() + piece.size() < FixedPiecesLimit) text.append(piece);
}

} // namespace

size_t UrlEncode(std::string_view source, std::string& block) {
    source = source.substr(0, source.find('\0'));
    const size_t before = block.size();
    for (size_t i = 0; i < source.size(); ++i) {
        const auto c = static_cast<unsigned char>(source[i]);
        std::string piece;
        if (c == 0x01) piece = "=";
        else if (c == CgiValueLineEnd) piece = "%0D%0A";
        else if (c == '\n') piece = "&";
        else if (c == '\r') {
            piece = "&";
            if (i + 1 < source.size() && source[i + 1] == '\n') ++i;
        } else if (c == ' ') piece = "+";
        else if (Unreserved(c)) piece = std::string(1, char(c));
        else piece = Percent(c);
        // A piece that does not fit is left out; a shorter one after it may still go in.
        if (block.size() + piece.size() < MaxBlockText) block += piece;
    }
    return block.size() - before;
}

void LogInSlices(std::string_view text, DialogueLog& log) {
    for (size_t k = 0; k <= text.size() / SliceLength; ++k) {
        std::string_view slice = text.substr(k * SliceLength, SliceLength);
        if (log.AddLine(slice)) continue;
        for (int i = 0; i < 5; ++i) log.DeleteFirstLine();
        log.AddLine(slice);
    }
}

std::string EncodeUrlPath(std::string_view path) {
    std::string out;
    for (char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7F) out += Percent(c);
        else out += ch;
    }
    return out;
}

std::string EncodeQueryWord(std::string_view word) {
    std::string out;
    for (char ch : word) {
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) out += ch;
        else out += Percent(c);
    }
    return out;
}

std::string ComposeCgiRequest(std::string_view command, const std::string* postData) {
    constexpr std::string_view Version = " HTTP/1.0\r\n";
    constexpr std::string_view PlainType = "Content-type: text/plain\r\n\r\n";
    constexpr std::string_view FormType = "Content-type: application/x-www-form-urlencoded\r\n";
    std::string text = postData ? "POST " : "GET ";
    // A long command is cut where the head's fixed lines still follow it.
    AppendWithin(text, command, FixedPiecesLimit - 1 - Version.size() - PlainType.size());
    AppendFixed(text, Version);
    if (!postData) {
        AppendFixed(text, PlainType);
        return text;
    }
    AppendFixed(text, FormType);
    // The body is what fits after the head, whose last line gives its length. The line end
    // after the body is not part of it, as browsers have long sent it.
    const size_t longestLengthLine = std::string_view("Content-length: \r\n\r\n").size() +
                                     std::to_string(postData->size()).size();
    const size_t room = MaxBlockText - std::min(MaxBlockText, text.size() + longestLengthLine + 2);
    const std::string_view body = std::string_view(*postData).substr(0, room);
    AppendFixed(text, "Content-length: " + std::to_string(body.size()) + "\r\n\r\n");
    text.append(body);
    AppendWithin(text, "\r\n", MaxBlockText);
    return text;
}

CgiAnswer SendCgiRequest(ServerDialogue& d, const std::string* postData, std::string_view command,
                         const std::string* shownPostData, std::string_view shownCommand) {
    CgiAnswer answer;
    bool made = false;
    DialogueLog* log = d.DebugLog;
    if (!shownPostData) shownPostData = postData;
    if (ProgramSettings.DbTest) {
        MemoLines hidden;
        try {
            d.SetSendText(ComposeCgiRequest(command, postData));
            d.MemoTxBuf = MemoLinesOfText(ComposeCgiRequest(shownCommand, shownPostData));
            d.SendRequest(hidden, nullptr, AnswerLines::Whole);
            answer.status = StripAnswerHeader(hidden);
            answer.text = BlockText(hidden);
            made = true;
        } catch (const std::exception&) {
            if (log) AddLog(*log, "--- test mode on  - ERRORE P/G/Q.");
        }
        if (log) {
            AddLog(*log, "--- cmd string");
            if (!command.empty()) LogInSlices(shownCommand, *log);
            AddLog(*log, "--- post string");
            if (shownPostData && !shownPostData->empty()) LogInSlices(*shownPostData, *log);
        }
    } else if (log) {
        log->BeginUpdate();
        if (!command.empty()) {
            AddLog(*log, "--- test mode off - CMD/GET - stringa urlencodata (/80): ");
            LogInSlices(shownCommand, *log);
        }
        if (shownPostData && !shownPostData->empty()) {
            AddLog(*log, "--- test mode off - POST - stringa urlencodata (/80):");
            LogInSlices(*shownPostData, *log);
        }
        log->EndUpdate();
    }
    if (!made) answer.text = CgiTestAnswer;
    return answer;
}

namespace {

// Host and port from the URL; the trace names the call. The path, encoded for the request line.
std::string ContactServer(ServerDialogue& d, std::string_view url, std::string_view call) {
    SplitUrlResult u = SplitUrl(url);
    d.DialogueHost = u.host;
    d.DialoguePort = u.port;
    if (d.DebugLog) {
        AddLog(*d.DebugLog,
               "\r\n=== " + std::string(call) + " - sto contattando il server: " + u.host);
        AddLog(*d.DebugLog, "    path:" + u.path);
    }
    return EncodeUrlPath(u.path);
}

} // namespace

CgiAnswer CgiGet(ServerDialogue& d, std::string_view url, const CgiData& data) {
    const std::string path = ContactServer(d, url, "GET");
    std::string command = path + "?";
    std::string shown = command;
    UrlEncode(data.sent, command);
    UrlEncode(data.shown, shown);
    return SendCgiRequest(d, nullptr, command, nullptr, shown);
}

CgiAnswer CgiPost(ServerDialogue& d, std::string_view url, const CgiData& data) {
    const std::string path = ContactServer(d, url, "POST");
    std::string post, shown;
    UrlEncode(data.sent, post);
    UrlEncode(data.shown, shown);
    return SendCgiRequest(d, &post, path, &shown, path);
}

CgiAnswer CgiQuery(ServerDialogue& d, std::string_view first, std::string_view second,
                   std::string_view data) {
    first = first.substr(0, MaxQueryWord);
    second = second.substr(0, MaxQueryWord);
    if (d.DebugLog) {
        AddLog(*d.DebugLog, "\r\n=== QUERY - sto contattando BLACKBOX: ");
        AddLog(*d.DebugLog, "    (" + std::string(second) + " " + std::string(first) + ")");
    }
    std::string command = EncodeUrlPath(ProgramSettings.TavoBaseDir2) + "blackbox.cgi?" +
                          EncodeQueryWord(first) + "+" + EncodeQueryWord(second) + "+";
    UrlEncode(data, command);
    return SendCgiRequest(d, nullptr, command, nullptr, command);
}

CgiAnswer CgiGetFile(ServerDialogue& d, std::string_view url) {
    CgiAnswer answer;
    bool made = false;
    const std::string path = ContactServer(d, url, "GETFILE");
    DialogueLog* log = d.DebugLog;
    if (ProgramSettings.DbTest) {
        try {
            MemoLines memo;
            d.WorkFolder = ProgramSettings.LavoroPath;
            d.FetchServerText(path, memo);
            answer.text = BlockText(memo);
            answer.status = static_cast<int>(answer.text.size());
            made = true;
        } catch (const std::exception&) {
            if (log) AddLog(*log, "--- test mode on  - ERRORE FILE:" + std::string(url));
        }
    } else if (log) {
        AddLog(*log, "--- test mode off - get file:");
        AddLog(*log, url);
    }
    if (!made) answer.text = CgiTestAnswer;
    return answer;
}

} // namespace tavo
