// Fuzz target: what the server sends to publishing, a rights answer and a course's lista.html.
//
// The bytes are split into lines as a memo splits them; the first line is the user. Every
// entry found can be deleted and a new one inserted; an inserted entry must be found again
// by its marker, whatever its title.
#include "net/CourseIndex.h"
#include "net/UserRights.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tavo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    IndexLines lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (lines.empty()) return 0;
    std::string user = lines[0];
    for (const CourseRight& right : ParseUserRights(lines, user))
        if (right.description.size() > 254) std::abort();

    IndexLines index(lines.begin() + 1, lines.end());
    for (const std::string& name : EntryNames(index)) {
        IndexLines copy = index;
        if (auto at = FindEntry(copy, EntryMarker(name))) DeleteEntry(copy, *at);
    }
    std::string name = "fuzz.kvx";
    IndexLines entry = EntryLines(name, "/w/", user, {"<A HREF=\"", "\">", "</A>"});
    size_t at = InsertionPoint(index, name);
    if (at > index.size()) std::abort();
    index.insert(index.begin() + long(at), entry.begin(), entry.end());
    auto found = FindEntry(index, EntryMarker(name));
    if (!found || *found > at) std::abort();
    // The title line holds no markup of its own before the piece from client.ini.
    std::string title = index[at + 2].substr(0, index[at + 2].size() - 4);
    if (title.find_first_of("<>\r\n") != std::string::npos) std::abort();
    return 0;
}
