// Fuzz target: what the server sends to publishing, read as the program reads it: a rights
// answer through the text exchange's reader and the header strip, and a course's lista.html
// through the memo splitting of a fetched text.
//
// The first two bytes (little-endian) give the length of the rights answer; the rest is the
// index. The first body line of the rights answer is the user. Every entry found can be
// deleted and a new one inserted; an inserted entry must be found again by its marker,
// whatever its title.
#include "net/AnswerStream.h"
#include "net/CourseIndex.h"
#include "net/HttpAnswer.h"
#include "net/UserRights.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tavo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t rightsSize = std::min<size_t>(data[0] | size_t(data[1]) << 8, size - 2);
    const char* rights = reinterpret_cast<const char*>(data) + 2;

    TextAnswer answer;
    MemoLines memo;
    answer.Feed(rights, rightsSize, memo);
    answer.Close(memo);
    try {
        if (StripAnswerHeader(memo) == 200 && !memo.empty()) {
            std::string user = memo[0];
            for (const CourseRight& right : ParseUserRights(memo, user))
                if (right.description.size() > 254) std::abort();
        }
    } catch (const EConvertError&) {}

    IndexLines index =
        MemoLinesOfText(std::string_view(rights + rightsSize, size - 2 - rightsSize));
    for (const std::string& name : EntryNames(index)) {
        IndexLines copy = index;
        if (auto at = FindEntry(copy, EntryMarker(name))) DeleteEntry(copy, *at);
    }
    std::string name = "fuzz.kvx";
    std::string title = memo.empty() ? std::string() : memo.back();
    IndexLines entry = EntryLines(name, "/w/", title, {"<A HREF=\"", "\">", "</A>"});
    size_t at = InsertionPoint(index, name);
    if (at > index.size()) std::abort();
    index.insert(index.begin() + long(at), entry.begin(), entry.end());
    auto found = FindEntry(index, EntryMarker(name));
    if (!found || *found > at) std::abort();
    // The title line holds no markup of its own before the piece from client.ini.
    std::string shown = index[at + 2].substr(0, index[at + 2].size() - 4);
    if (shown.find_first_of("<>\r\n") != std::string::npos) std::abort();
    return 0;
}
