// The rights answer of the upload script: the courses a user may write to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavo {

struct CourseRight {
    std::string writeFolder; // where PUT and DEL go
    std::string readFolder;  // the web folder of the course's lista.html
    std::string description; // shown in the course list; begins with the blank before it
};

// The lines of `user`: name, blanks, write folder, blanks, read folder, the description.
// The name must be the whole first field, so user "ann" does not get the lines of "anna".
std::vector<CourseRight> ParseUserRights(const std::vector<std::string>& lines,
                                         std::string_view user);

} // namespace tavo
