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
// that begins with "Y" or "y". For 2xx the body line goes to LastAnswerLine and to *bodyLine.
bool CheckYesLines(const MemoLines& memo, std::string* bodyLine = nullptr);

// 0 without an HTTP status line; for 2xx removes the header lines and returns 200; otherwise
// the number in columns 10 to 12 (EConvertError when it is not a number).
int StripAnswerHeader(MemoLines& memo);

struct SplitUrlResult {
    std::string host;
    std::string path;
    std::string fileName;
    std::uint16_t port = 80;
};
SplitUrlResult SplitUrl(std::string_view url);

} // namespace tavo
