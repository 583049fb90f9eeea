// Fuzz target: what a web server sends to the server dialogue. The bytes are split into
// answer lines as they would arrive (fed whole, and again in pieces whose sizes the input
// chooses); the lines go through the download header, the yes/no check and the header strip,
// the bytes through the memo splitting and SplitUrl.
#include "net/AnswerLineSplitter.h"
#include "net/HttpAnswer.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tavo;

namespace {

MemoLines Split(const std::string& bytes, const std::vector<size_t>& pieces) {
    AnswerLineSplitter splitter;
    MemoLines lines;
    auto keep = [&](std::string&& line) {
        lines.push_back(std::move(line));
        return true;
    };
    size_t at = 0;
    for (size_t piece : pieces) {
        if (at >= bytes.size()) break;
        size_t n = std::min(piece, bytes.size() - at);
        if (splitter.Feed(bytes.data() + at, n, keep) != n) std::abort();
        at += n;
    }
    if (at < bytes.size() &&
        splitter.Feed(bytes.data() + at, bytes.size() - at, keep) != bytes.size() - at)
        std::abort();
    if (splitter.HasPartial()) lines.push_back(splitter.TakeLine());
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first bytes choose the piece sizes; the rest is the answer.
    std::vector<size_t> pieces;
    size_t skip = size > 0 ? std::min<size_t>(data[0] % 8, size - 1) : 0;
    for (size_t i = 1; i <= skip; ++i) pieces.push_back(data[i] % 64 + 1);
    std::string bytes(reinterpret_cast<const char*>(data) + (size ? skip + 1 : 0),
                      size ? size - skip - 1 : 0);

    MemoLines whole = Split(bytes, {});
    if (Split(bytes, pieces) != whole) std::abort();
    for (const std::string& line : whole)
        if (line.size() > AnswerLineSplitter::MaxLine || line.find('\n') != std::string::npos)
            std::abort();

    DownloadHeader header;
    for (const std::string& line : whole) {
        if (line.empty()) break;
        try {
            ReadDownloadHeaderLine(line, header);
        } catch (const EConvertError&) {
            break;
        }
        if (header.gaugeLength < 1 || header.declaredLength < -1) std::abort();
    }
    std::int64_t percent =
        GaugePercent(header.declaredLength < 0 ? 0 : header.declaredLength / 2, header.gaugeLength);
    if (percent < 0 || percent > 100) std::abort();

    std::string saved = LastAnswerLine;
    try {
        std::string body;
        if (CheckYesLines(whole, &body) && (body.empty() || (body[0] != 'Y' && body[0] != 'y')))
            std::abort();
        if (body.size() > 255) std::abort();
    } catch (const ERete&) {}
    LastAnswerLine = saved;
    MemoLines stripped = whole;
    try {
        int status = StripAnswerHeader(stripped);
        if (status == 200 && stripped.size() > whole.size()) std::abort();
        if (status != 200 && stripped != whole) std::abort();
    } catch (const EConvertError&) {}

    MemoLines memo = MemoLinesOfText(bytes);
    for (const std::string& line : memo)
        if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) std::abort();

    SplitUrlResult url = SplitUrl(bytes);
    if (url.path.size() > 127) std::abort();
    if (url.fileName.find_first_of("/\\") != std::string::npos) std::abort();
    if (!url.host.empty() && url.host.find_first_of("/\\:") != std::string::npos) std::abort();
    return 0;
}
