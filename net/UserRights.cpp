// The rights answer of the upload script: the courses a user may write to.
#include "net/UserRights.h"

namespace tavo {

std::vector<CourseRight> ParseUserRights(const std::vector<std::string>& lines,
                                         std::string_view user) {
    std::vector<CourseRight> rights;
    if (user.empty()) return rights;
    for (const std::string& line : lines) {
        if (line.compare(0, user.size(), user) != 0) continue;
        if (line.size() > user.size() && line[user.size()] != ' ') continue;
        size_t pos = user.size();
        auto skipBlanks = [&] {
            while (pos < line.size() && line[pos] == ' ') ++pos;
        };
        auto word = [&] {
            size_t start = pos;
            while (pos < line.size() && line[pos] != ' ') ++pos;
            return line.substr(start, pos - start);
        };
        CourseRight right;
        skipBlanks();
        right.writeFolder = word();
        skipBlanks();
        right.readFolder = word();
        right.description = line.substr(pos, 254);
        rights.push_back(std::move(right));
    }
    return rights;
}

} // namespace tavo
