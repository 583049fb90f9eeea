// One answer of a server as its bytes arrive: header lines, then the body, decoded when the
// server sends it in chunks, and whether it arrived whole.
#pragma once

#include "net/AnswerLineSplitter.h"
#include "net/HttpAnswer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tavo {

// A body sent with "Transfer-Encoding: chunked": hexadecimal size lines, each followed by that
// many bytes and a line end, up to a size of 0 and the trailer lines. Servers that answer our
// HTTP/1.0 in HTTP/1.1 may send one.
class ChunkedDecoder {
public:
    void Reset() { *this = ChunkedDecoder(); }
    // Passes the data bytes of what is fed to onData; false once the encoding is broken
    // (what follows is then ignored).
    bool Feed(const char* data, size_t n, const std::function<void(const char*, size_t)>& onData);
    // The last chunk and the trailer's empty line have arrived.
    bool Done() const { return state_ == State::Done; }
    bool Broken() const { return state_ == State::Broken; }

private:
    enum class State { Size, Data, DataEnd, Trailer, Done, Broken };
    // A size line (with its extensions) or a trailer line longer than this is not waited on.
    static constexpr size_t MaxControlLine = 1024;
    bool EndOfSizeLine();

    State state_ = State::Size;
    std::string line_;
    std::int64_t remaining_ = 0;
};

// What the stream does with the header's Content-Length.
enum class LengthHeader {
    Strict,  // a value that is not a number ends the answer as a failure (downloads)
    Lenient, // such a value is ignored (text answers, which never read it before)
};

class AnswerStream {
public:
    using LineFn = std::function<void(std::string&&)>;
    using BodyFn = std::function<void(const char*, size_t)>;

    explicit AnswerStream(LengthHeader lengths = LengthHeader::Strict) : lengths_(lengths) {}

    void Reset();
    // How much of each header line is kept (AnswerLineSplitter::MaxLine unless set).
    void SetMaxLine(size_t maxLine) { lines_.SetMaxLine(maxLine); }
    // Header lines (cut as a memo keeps them; the empty line that ends them too) go to
    // onHeaderLine, body bytes (decoded) to onBody. A strict Content-Length that is no number
    // throws EConvertError.
    void Feed(const char* data, size_t n, const LineFn& onHeaderLine, const BodyFn& onBody);
    // At the close: the header line begun and never ended, if any.
    bool HasPartialHeaderLine() const { return !headerDone_ && lines_.HasPartial(); }
    std::string TakePartialHeaderLine() { return lines_.TakeLine(); }

    const DownloadHeader& Header() const { return header_; }
    bool HeaderDone() const { return headerDone_; }
    std::int64_t BodyBytes() const { return bodyBytes_; }
    // The body is all there: chunked, up to its last chunk; else as long as declared (any
    // length when none was).
    bool Whole() const;
    // Known to be incomplete: a declared length or chunks that did not all arrive.
    bool CutShort() const;

private:
    void ReadHeaderLine(const std::string& line);
    void Body(const char* data, size_t n, const BodyFn& onBody);

    LengthHeader lengths_;
    AnswerLineSplitter lines_;
    ChunkedDecoder chunks_;
    DownloadHeader header_;
    bool headerDone_ = false;
    std::int64_t bodyBytes_ = 0;
};

// What becomes of a download whose exchange ran to the server's close.
struct DownloadVerdict {
    int status = 0;      // what DownloadToFile returns
    bool keep = false;   // the answer replaces the destination
    bool failed = false; // cut short: "Problema nella connessione. Controllare i parametri."
};
// `onlySuccess`: only a 2xx answer is kept.
DownloadVerdict JudgeDownload(const AnswerStream& answer, bool onlySuccess);

// A text answer as the memo receives it: the header lines as they came, then the body's lines.
// The last line of an answer that ends without a line end is part of it too.
class TextAnswer {
public:
    void Reset();
    // How much of each line is kept (AnswerLineSplitter::MaxLine unless set).
    void SetMaxLine(size_t maxLine) {
        stream_.SetMaxLine(maxLine);
        bodyLines_.SetMaxLine(maxLine);
    }
    void Feed(const char* data, size_t n, MemoLines& memo);
    // The server closed: the line begun is the last one.
    void Close(MemoLines& memo);
    const AnswerStream& Stream() const { return stream_; }

private:
    AnswerStream stream_{LengthHeader::Lenient};
    AnswerLineSplitter bodyLines_;
};

} // namespace tavo
