// Fuzz target: what the install lists bring from outside. The input is a setup.lst read
// for its presets and every disk entry, and its lines as download-list lines: each entry
// kept must stay inside the work folder; program group commands made from the names must
// read back as the names they were made from.
#include "installer/InstallNames.h"
#include "installer/ProgramGroup.h"
#include "installer/SetupList.h"
#include "platform/core/ProfileFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace tavo;

namespace {

void CheckEntry(std::string_view entry) {
    std::optional<std::string> kept = ConfineListEntry(entry);
    if (!kept) return;
    const std::string& k = *kept;
    if (k.empty() || k.front() == '/' || k.back() == '/' || k.find(':') != std::string::npos ||
        k.find('\\') != std::string::npos)
        std::abort();
    for (size_t at = 0; at <= k.size();) {
        size_t end = k.find('/', at);
        if (end == std::string::npos) end = k.size();
        std::string_view part(k.data() + at, end - at);
        if (part.empty() || part == "." || part == "..") std::abort();
        at = end + 1;
    }
    // The command for an item of that name reads back as that name.
    std::optional<GroupCommand> c = ParseGroupCommand(AddItemCommand(k, entry));
    if (!c || c->verb != "AddItem" || c->arguments.size() != 2 || c->arguments[0] != k ||
        c->arguments[1] != entry)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ProfileFile list;
    list.Parse(text);
    ReadSetupConfig(list);
    for (int disk = 1; disk < 8 && DiskExists(list, disk); ++disk)
        for (int k = 0; k < 64; ++k) {
            std::string entry = DiskEntry(list, disk, k);
            if (entry == ".") break;
            CheckEntry(entry);
        }
    for (size_t at = 0; at < text.size();) {
        size_t nl = text.find('\n', at);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(at, nl - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find('\0') == std::string_view::npos) CheckEntry(line);
        at = nl + 1;
    }
    ParseGroupCommand(text);
    return 0;
}
