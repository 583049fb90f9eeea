// Reading the server's answers and URLs: status lines, yes/no answers, URL parts.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// The lines of a memo: Windows-1252 text, one string a line, without line ends.
using MemoLines = std::vector<std::string>;

// The answer is not an HTTP/1.x answer.
class ERete : public std::runtime_error {
public:
    ERete() : std::runtime_error("La risposta non \xE8 HTTP 1.0") {}
};

// A number that was expected and is not there.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first body line of the last yes/no answer checked (at most 255 characters).
extern std::string LastAnswerLine;

// True when the line holds "HTTP/1." and a digit anywhere. Servers answer 1.1 to our 1.0.
bool HasHttpVersion(std::string_view line);
// True when the line begins with "HTTP/1." and a digit.
bool StartsWithHttpVersion(std::string_view line);

// A whole decimal number, leading blanks and a sign allowed; nothing else.
std::optional<std::int64_t> ParseDecimal(std::string_view text);

// True when the status line's first "2" stands at column 10.
bool IsSuccessStatus(std::string_view statusLine);

// The first line after the first empty line at or after line 1, empty when there is none.
std::string FirstBodyLine(const MemoLines& memo);

// Yes/no answer: throws ERete without an HTTP status line; true for 2xx with a first body line
// that begins with "Y" or "y". For 2xx the body line goes to LastAnswerLine and to *bodyLine;
// otherwise LastAnswerLine tells what came instead (AnswerFailureLine), so that no caller shows
// the line of an earlier answer as this one's.
bool CheckYesLines(const MemoLines& memo, std::string* bodyLine = nullptr);
// What a failed answer said: its status line (or, without one, the text of ERete and the first
// line), and its first body line when it has one; at most 255 characters.
std::string AnswerFailureLine(const MemoLines& memo);

// 0 without an HTTP status line; for 2xx removes the header lines and returns 200; otherwise
// the number in columns 10 to 12 (EConvertError when it is not a number).
int StripAnswerHeader(MemoLines& memo);

// What the header lines of a download answer declare.
struct DownloadHeader {
    int status = 400; // from the status line: 400 without one, or when it holds no number
    bool statusLineSeen = false;
    std::int64_t declaredLength = -1; // -1 without a Content-Length line
    std::int64_t gaugeLength = 1;     // what the gauge divides by, never below 1
    bool chunked = false;             // "Transfer-Encoding: chunked": the length means nothing
};
// Takes one header line into `header`. A Content-Length whose number (after the line's first
// blank) is not one throws EConvertError, which ends the download as a failure.
void ReadDownloadHeaderLine(std::string_view line, DownloadHeader& header);

// The gauge's percentage of `done` out of `total`, for any 64-bit sizes: a size of some 21 MB
// times 100 no longer fits in 32 bits, nor a declared length near the 64-bit limit in 64.
std::int64_t GaugePercent(std::int64_t done, std::int64_t total);

// A text as a memo holds it: up to its first NUL; CR LF, LF and CR each end a line.
MemoLines MemoLinesOfText(std::string_view text);

struct SplitUrlResult {
    std::string host;
    std::string path;
    std::string fileName;
    std::uint16_t port = 80;
};
SplitUrlResult SplitUrl(std::string_view url);

} // namespace tavo
