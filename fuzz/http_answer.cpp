// Fuzz target: what a web server sends to the server dialogue, read by the dialogue's own
// readers. The bytes arrive whole, and again in pieces whose sizes the input chooses: as a
// download (header and body split, chunks decoded, then the keep-or-discard decision) and as a
// text exchange (the memo's lines, then the yes/no check, the header strip and the log-in's
// challenge). Both deliveries must give the same result. The bytes also go through the memo
// splitting of fetched texts and SplitUrl.
#include "net/AnswerStream.h"
#include "net/HttpAnswer.h"
#include "net/UploadScript.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tavo;

namespace {

struct Download {
    std::string body;
    DownloadHeader header;
    bool headerDone = false;
    bool failed = false; // a Content-Length that is no number
    DownloadVerdict verdict;
    DownloadVerdict anyVerdict;
    bool cutShort = false;

    bool operator==(const Download& o) const {
        return body == o.body && header.status == o.header.status &&
               header.declaredLength == o.header.declaredLength &&
               header.chunked == o.header.chunked && headerDone == o.headerDone &&
               failed == o.failed && verdict.status == o.verdict.status &&
               verdict.keep == o.verdict.keep && verdict.failed == o.verdict.failed &&
               anyVerdict.keep == o.anyVerdict.keep && cutShort == o.cutShort;
    }
};

// Feeds `bytes` in the given pieces, then the rest at once.
template <class F> void InPieces(const std::string& bytes, const std::vector<size_t>& pieces, F f) {
    size_t at = 0;
    for (size_t piece : pieces) {
        if (at >= bytes.size()) break;
        size_t n = std::min(piece, bytes.size() - at);
        f(bytes.data() + at, n);
        at += n;
    }
    if (at < bytes.size()) f(bytes.data() + at, bytes.size() - at);
}

Download AsDownload(const std::string& bytes, const std::vector<size_t>& pieces) {
    Download d;
    AnswerStream stream(LengthHeader::Strict);
    try {
        InPieces(bytes, pieces, [&](const char* p, size_t n) {
            stream.Feed(
                p, n,
                [](std::string&& line) {
                    if (line.size() > AnswerLineSplitter::MaxLine) std::abort();
                },
                [&](const char* b, size_t k) { d.body.append(b, k); });
        });
    } catch (const EConvertError&) {
        d.failed = true;
    }
    d.header = stream.Header();
    d.headerDone = stream.HeaderDone();
    if (d.header.gaugeLength < 1 || d.header.declaredLength < -1) std::abort();
    if (static_cast<std::int64_t>(d.body.size()) != stream.BodyBytes()) std::abort();
    if (stream.Whole() && stream.CutShort()) std::abort();
    if (!d.header.chunked && stream.Whole() && d.header.declaredLength >= 0 &&
        stream.BodyBytes() < d.header.declaredLength)
        std::abort();
    d.verdict = JudgeDownload(stream, true);
    d.anyVerdict = JudgeDownload(stream, false);
    if (d.verdict.keep && (d.verdict.status < 200 || d.verdict.status > 299)) std::abort();
    if (d.verdict.keep && !d.anyVerdict.keep) std::abort();
    if ((d.verdict.keep || d.anyVerdict.keep) && d.verdict.failed) std::abort();
    d.cutShort = stream.CutShort();
    return d;
}

MemoLines AsText(const std::string& bytes, const std::vector<size_t>& pieces, bool& cutShort) {
    TextAnswer answer;
    MemoLines memo;
    InPieces(bytes, pieces, [&](const char* p, size_t n) { answer.Feed(p, n, memo); });
    answer.Close(memo);
    cutShort = answer.Stream().CutShort();
    return memo;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first bytes choose the piece sizes; the rest is the answer.
    std::vector<size_t> pieces;
    size_t skip = size > 0 ? std::min<size_t>(data[0] % 8, size - 1) : 0;
    for (size_t i = 1; i <= skip; ++i) pieces.push_back(data[i] % 64 + 1);
    std::string bytes(reinterpret_cast<const char*>(data) + (size ? skip + 1 : 0),
                      size ? size - skip - 1 : 0);

    if (!(AsDownload(bytes, {}) == AsDownload(bytes, pieces))) std::abort();

    bool cutWhole = false, cutInPieces = false;
    MemoLines whole = AsText(bytes, {}, cutWhole);
    if (AsText(bytes, pieces, cutInPieces) != whole || cutWhole != cutInPieces) std::abort();
    for (const std::string& line : whole)
        if (line.size() > AnswerLineSplitter::MaxLine || line.find('\n') != std::string::npos)
            std::abort();

    std::string saved = LastAnswerLine;
    try {
        std::string body;
        if (CheckYesLines(whole, &body) && (body.empty() || (body[0] != 'Y' && body[0] != 'y')))
            std::abort();
        if (body.size() > 255) std::abort();
    } catch (const ERete&) {}
    if (LastAnswerLine.size() > 255) std::abort();
    LastAnswerLine = saved;
    try {
        if (UploadScript::ReadChallenge(whole).size() > AnswerLineSplitter::MaxLine) std::abort();
    } catch (const ERete&) {}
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
