// Status lines, yes/no answers and URL parts, by the columns the dialogue has always used.
#include "net/HttpAnswer.h"

#include <algorithm>
#include <cctype>

namespace tavo {

std::string LastAnswerLine;

namespace {

bool VersionAt(std::string_view line, size_t at) {
    return line.size() >= at + 8 && line.substr(at, 7) == "HTTP/1." &&
           std::isdigit(static_cast<unsigned char>(line[at + 7]));
}

} // namespace

bool HasHttpVersion(std::string_view line) {
    for (size_t at = line.find("HTTP/1."); at != std::string_view::npos;
         at = line.find("HTTP/1.", at + 1))
        if (VersionAt(line, at)) return true;
    return false;
}

bool StartsWithHttpVersion(std::string_view line) { return VersionAt(line, 0); }

std::optional<std::int64_t> ParseDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        if (value > (INT64_MAX - 9) / 10) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

bool IsSuccessStatus(std::string_view statusLine) { return statusLine.find('2') == 9; }

std::string FirstBodyLine(const MemoLines& memo) {
    for (size_t i = 1; i < memo.size(); ++i)
        if (memo[i].empty()) return i + 1 < memo.size() ? memo[i + 1] : std::string();
    return {};
}

std::string AnswerFailureLine(const MemoLines& memo) {
    std::string text;
    if (memo.empty() || !HasHttpVersion(memo[0])) {
        text = ERete().what();
        if (!memo.empty() && !memo[0].empty()) text += "\r" + memo[0];
    } else {
        text = memo[0];
        std::string body = FirstBodyLine(memo);
        if (!body.empty()) text += "\r" + body;
    }
    return text.substr(0, 255);
}

bool CheckYesLines(const MemoLines& memo, std::string* bodyLine) {
    if (memo.empty() || !HasHttpVersion(memo[0])) {
        LastAnswerLine = AnswerFailureLine(memo);
        throw ERete();
    }
    if (!IsSuccessStatus(memo[0])) {
        LastAnswerLine = AnswerFailureLine(memo);
        return false;
    }
    std::string body = FirstBodyLine(memo).substr(0, 255);
    LastAnswerLine = body;
    if (bodyLine) *bodyLine = body;
    return !body.empty() && (body[0] == 'Y' || body[0] == 'y');
}

int StripAnswerHeader(MemoLines& memo) {
    if (memo.empty() || !HasHttpVersion(memo[0])) return 0;
    if (IsSuccessStatus(memo[0])) {
        size_t end = memo.size();
        for (size_t i = 1; i < memo.size(); ++i)
            if (memo[i].empty()) {
                end = i + 1;
                break;
            }
        memo.erase(memo.begin(), memo.begin() + static_cast<std::ptrdiff_t>(end));
        return 200;
    }
    std::string number = memo[0].size() > 9 ? memo[0].substr(9, 3) : std::string();
    auto status = ParseDecimal(number);
    if (!status) throw EConvertError("'" + number + "' is not a valid integer value");
    return static_cast<int>(*status);
}

void ReadDownloadHeaderLine(std::string_view line, DownloadHeader& header) {
    if (StartsWithHttpVersion(line)) {
        header.statusLineSeen = true;
        auto status = ParseDecimal(line.size() > 9 ? line.substr(9, 3) : std::string_view());
        header.status = status ? static_cast<int>(*status) : 400;
        return;
    }
    std::string upper(line);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper.rfind("TRANSFER-ENCODING:", 0) == 0) {
        header.chunked = upper.find("CHUNKED", 18) != std::string::npos;
        return;
    }
    if (upper.substr(0, 15) != "CONTENT-LENGTH:") return;
    size_t blank = line.find(' ');
    std::string_view number = blank == std::string_view::npos ? line : line.substr(blank + 1);
    auto length = ParseDecimal(number);
    if (!length) throw EConvertError("'" + std::string(number) + "' is not a valid integer value");
    header.declaredLength = std::max<std::int64_t>(*length, 0);
    header.gaugeLength = *length <= 0 ? 1 : *length;
}

std::int64_t GaugePercent(std::int64_t done, std::int64_t total) {
    // A server may declare any length up to the 64-bit limit: the product takes 128 bits.
    __int128 percent = static_cast<__int128>(done) * 100 / std::max<std::int64_t>(total, 1);
    return static_cast<std::int64_t>(std::clamp<__int128>(percent, INT64_MIN, INT64_MAX));
}

MemoLines MemoLinesOfText(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    MemoLines memo;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        memo.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) memo.emplace_back(text.substr(start));
    return memo;
}

SplitUrlResult SplitUrl(std::string_view url) {
    SplitUrlResult r;
    size_t slash = url.find_last_of("/\\");
    r.fileName = std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));

    // The host is looked for from column 8 whatever the URL begins with.
    size_t p = std::min<size_t>(7, url.size());
    while (p < url.size() && url[p] != '/' && url[p] != ':' && url[p] != '\\') ++p;
    std::string scheme(url.substr(0, 7));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (scheme == "HTTP://") r.host = std::string(url.substr(7, p - 7));

    size_t q = p;
    while (q < url.size() && url[q] != '/' && url[q] != '\\') ++q;
    if (p < url.size() && url[p] == ':') {
        auto port = ParseDecimal(url.substr(p + 1, q - p - 1));
        if (port && *port >= 0 && *port <= 65535) r.port = static_cast<std::uint16_t>(*port);
    }
    r.path = std::string(url.substr(q, 127));
    return r;
}

} // namespace tavo
