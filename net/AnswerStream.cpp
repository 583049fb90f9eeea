// Reading one answer as it arrives: header, body, chunks, and whether it is whole.
#include "net/AnswerStream.h"

#include <algorithm>
#include <cctype>

namespace tavo {

// ---- chunks ----

bool ChunkedDecoder::EndOfSizeLine() {
    std::string size = line_.substr(0, line_.find(';')); // extensions are not ours to read
    line_.clear();
    while (!size.empty() && (size.back() == '\r' || size.back() == ' ' || size.back() == '\t'))
        size.pop_back();
    size_t first = size.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    size.erase(0, first);
    // Fifteen digits keep any size far from overflowing.
    if (size.size() > 15) return false;
    std::int64_t value = 0;
    for (char c : size) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        int digit = std::isdigit(static_cast<unsigned char>(c))
                        ? c - '0'
                        : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        value = value * 16 + digit;
    }
    remaining_ = value;
    state_ = value == 0 ? State::Trailer : State::Data;
    return true;
}

bool ChunkedDecoder::Feed(const char* data, size_t n,
                          const std::function<void(const char*, size_t)>& onData) {
    size_t i = 0;
    while (i < n) {
        switch (state_) {
        case State::Done: return true;
        case State::Broken: return false;
        case State::Data: {
            size_t take = static_cast<size_t>(std::min<std::int64_t>(remaining_, n - i));
            onData(data + i, take);
            i += take;
            remaining_ -= static_cast<std::int64_t>(take);
            if (remaining_ == 0) state_ = State::DataEnd;
            break;
        }
        case State::DataEnd: {
            char c = data[i++];
            if (c == '\r' && line_.empty()) line_.push_back(c);
            else if (c == '\n') line_.clear(), state_ = State::Size;
            else state_ = State::Broken;
            break;
        }
        case State::Size:
        case State::Trailer: {
            char c = data[i++];
            if (c != '\n') {
                if (line_.size() >= MaxControlLine) state_ = State::Broken;
                else line_ += c;
                break;
            }
            if (state_ == State::Size) {
                if (!EndOfSizeLine()) state_ = State::Broken;
            } else {
                if (line_.empty() || line_ == "\r") state_ = State::Done;
                line_.clear();
            }
            break;
        }
        }
    }
    return state_ != State::Broken;
}

// ---- the answer ----

void AnswerStream::Reset() {
    lines_.Reset();
    chunks_.Reset();
    header_ = DownloadHeader{};
    headerDone_ = false;
    bodyBytes_ = 0;
}

void AnswerStream::ReadHeaderLine(const std::string& line) {
    try {
        ReadDownloadHeaderLine(line, header_);
    } catch (const EConvertError&) {
        if (lengths_ == LengthHeader::Strict) throw;
    }
}

void AnswerStream::Body(const char* data, size_t n, const BodyFn& onBody) {
    if (n == 0) return;
    if (!header_.chunked) {
        bodyBytes_ += static_cast<std::int64_t>(n);
        onBody(data, n);
        return;
    }
    chunks_.Feed(data, n, [&](const char* p, size_t k) {
        bodyBytes_ += static_cast<std::int64_t>(k);
        onBody(p, k);
    });
}

void AnswerStream::Feed(const char* data, size_t n, const LineFn& onHeaderLine,
                        const BodyFn& onBody) {
    size_t used = 0;
    if (!headerDone_) {
        used = lines_.Feed(data, n, [&](std::string&& line) {
            if (line.empty()) {
                headerDone_ = true;
                onHeaderLine(std::move(line));
                return false;
            }
            ReadHeaderLine(line);
            onHeaderLine(std::move(line));
            return true;
        });
        if (!headerDone_) return;
    }
    // What follows the header is body, moved by count: it may hold NUL bytes.
    Body(data + used, n - used, onBody);
}

bool AnswerStream::Whole() const {
    if (!headerDone_) return false;
    if (header_.chunked) return chunks_.Done();
    return header_.declaredLength < 0 || bodyBytes_ >= header_.declaredLength;
}

bool AnswerStream::CutShort() const {
    return !Whole() && (header_.chunked || header_.declaredLength > 0);
}

DownloadVerdict JudgeDownload(const AnswerStream& answer, bool onlySuccess) {
    DownloadVerdict v;
    const DownloadHeader& h = answer.Header();
    if (answer.Whole()) {
        v.status = h.status;
        v.keep = !onlySuccess || (h.status >= 200 && h.status <= 299);
    } else if (!answer.HeaderDone() && !h.statusLineSeen) {
        v.status = h.status; // nothing came that could be kept
    } else {
        v.failed = true; // the server closed before the answer was complete
    }
    return v;
}

// ---- text answers ----

void TextAnswer::Reset() {
    stream_.Reset();
    bodyLines_.Reset();
}

void TextAnswer::Feed(const char* data, size_t n, MemoLines& memo) {
    auto keep = [&memo](std::string&& line) {
        memo.push_back(std::move(line));
        return true;
    };
    stream_.Feed(
        data, n, [&memo](std::string&& line) { memo.push_back(std::move(line)); },
        [&](const char* p, size_t k) { bodyLines_.Feed(p, k, keep); });
}

void TextAnswer::Close(MemoLines& memo) {
    if (stream_.HasPartialHeaderLine()) memo.push_back(stream_.TakePartialHeaderLine());
    else if (bodyLines_.HasPartial()) memo.push_back(bodyLines_.TakeLine());
}

} // namespace tavo
