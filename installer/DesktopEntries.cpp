// Program group and document type as freedesktop menu entries and MIME data.
#include "installer/DesktopEntries.h"

#include "platform/core/Paths.h"
#include "platform/core/Process.h"
#include "platform/core/ProfileFile.h"
#include "platform/core/TextCase.h"
#include "platform/core/Windows1252.h"
#include "platform/core/WindowsDir.h"

#include <fstream>

namespace tavo {

namespace fs = std::filesystem;

namespace {

// A name as part of a file name or a category: letters, digits, '-', '_' and '.' stay.
std::string FileNameOf(std::string_view text) {
    std::string out;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                    c == '-' || c == '_' || c == '.';
        out += keep ? c : '_';
    }
    return out;
}

std::string CategoryOf(std::string_view group) {
    std::string out = "X-";
    for (char c : FileNameOf(group)) out += (c == '_' || c == '.') ? '-' : c;
    return out;
}

// A string value of a desktop entry.
std::string EntryValue(std::string_view cp1252) {
    std::string out;
    for (char c : Utf8FromWindows1252(cp1252)) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

std::string XmlText(std::string_view cp1252) {
    std::string out;
    for (char c : Utf8FromWindows1252(cp1252)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Written beside the file and renamed over it once whole.
bool WriteWholeFile(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::path temp = path;
    temp += ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

bool IsDocument(std::string_view path) { return LowerCp1252(ExtensionPart(path)) == ".kvx"; }

fs::path ApplicationsFolder(const DesktopFolders& f) { return f.dataHome / "applications"; }

void UpdateDesktopDatabase(const DesktopFolders& f) {
    // Only the MIME cache of the entries depends on it; a desktop without the tool
    // reads the entries themselves.
    RunProgramToEnd("update-desktop-database", {"-q", ApplicationsFolder(f).string()});
}

} // namespace

DesktopFolders DesktopFolders::OfUser() { return {UserDataHome(), UserConfigHome()}; }

std::string DesktopExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (char c : Utf8FromWindows1252(argument)) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    std::string out;
    for (char c : quoted) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

DesktopProgramGroup::DesktopProgramGroup(DesktopFolders folders, std::string documentProgram)
    : folders_(std::move(folders)), documentProgram_(std::move(documentProgram)) {}

fs::path DesktopProgramGroup::ItemEntry(std::string_view group, std::string_view item) const {
    return ApplicationsFolder(folders_) /
           ("tavo-" + FileNameOf(group) + "-" + FileNameOf(item) + ".desktop");
}

fs::path DesktopProgramGroup::GroupMenu(std::string_view group) const {
    return folders_.configHome / "menus" / "applications-merged" /
           ("tavo-" + FileNameOf(group) + ".menu");
}

fs::path DesktopProgramGroup::GroupDirectory(std::string_view group) const {
    return folders_.dataHome / "desktop-directories" / ("tavo-" + FileNameOf(group) + ".directory");
}

bool DesktopProgramGroup::Execute(const std::string& command) {
    std::optional<GroupCommand> c = ParseGroupCommand(command);
    if (!c) return false;
    const std::vector<std::string>& a = c->arguments;
    if (EqualNoCaseCp1252(c->verb, "CreateGroup") && !a.empty()) return CreateGroup(a[0]);
    if (EqualNoCaseCp1252(c->verb, "AddItem") && !a.empty())
        return AddItem(a[0], a.size() > 1 ? a[1] : FileNamePart(a[0]));
    if (EqualNoCaseCp1252(c->verb, "DeleteItem") && a.size() == 1) return DeleteItem(a[0]);
    return false;
}

bool DesktopProgramGroup::CreateGroup(const std::string& group) {
    if (group.empty()) return false;
    const fs::path directory = GroupDirectory(group);
    std::string entry = "[Desktop Entry]\nType=Directory\nName=" + EntryValue(group) + "\n";
    std::string menu = "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
                       "<Menu>\n"
                       "  <Name>Applications</Name>\n"
                       "  <Menu>\n"
                       "    <Name>" +
                       XmlText(group) + "</Name>\n    <Directory>" +
                       XmlText(directory.filename().string()) +
                       "</Directory>\n    <Include>\n      <Category>" + CategoryOf(group) +
                       "</Category>\n    </Include>\n  </Menu>\n</Menu>\n";
    if (!WriteWholeFile(directory, entry) || !WriteWholeFile(GroupMenu(group), menu)) return false;
    group_ = group;
    return true;
}

bool DesktopProgramGroup::AddItem(const std::string& commandLine, const std::string& name) {
    if (group_.empty() || commandLine.empty()) return false;
    std::string exec;
    if (IsDocument(commandLine)) {
        if (documentProgram_.empty()) return false;
        exec = DesktopExecArgument(documentProgram_) + " " + DesktopExecArgument(commandLine);
    } else {
        exec = DesktopExecArgument(commandLine);
    }
    std::string entry = "[Desktop Entry]\nType=Application\nName=" + EntryValue(name) +
                        "\nExec=" + exec + "\nTerminal=false\nCategories=" + CategoryOf(group_) +
                        ";\n";
    return WriteWholeFile(ItemEntry(group_, name), entry);
}

bool DesktopProgramGroup::DeleteItem(const std::string& name) {
    if (group_.empty()) return false;
    std::error_code ec;
    return fs::remove(ItemEntry(group_, name), ec) && !ec;
}

std::string DocumentTypeEntryName(const std::string& program) {
    return "tavo-" + FileNameOf(LowerCp1252(FileNamePart(program))) + ".desktop";
}

bool RegisterDocumentType(const DesktopFolders& folders, const std::string& program) {
    const std::string name = DocumentTypeEntryName(program);
    std::string entry =
        "[Desktop Entry]\nType=Application\nName=" + EntryValue(FileNamePart(program)) +
        "\nExec=" + DesktopExecArgument(program) + " %f\nMimeType=" + KvxMimeType +
        ";\nNoDisplay=true\nTerminal=false\n";
    bool ok = WriteWholeFile(ApplicationsFolder(folders) / name, entry);

    const fs::path mime = folders.dataHome / "mime";
    std::string package =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" +
        std::string(KvxMimeType) +
        "\">\n"
        "    <comment>Ipertesto TAVO</comment>\n"
        "    <glob pattern=\"*.kvx\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    ok = WriteWholeFile(mime / "packages" / "tavo-kvx.xml", package) && ok;
    ok = RunProgramToEnd("update-mime-database", {mime.string()}) == 0 && ok;

    const fs::path list = folders.configHome / "mimeapps.list";
    ProfileFile apps(list);
    if (!apps.loaded()) apps.Parse("[Default Applications]\n");
    apps.WriteString("Default Applications", KvxMimeType, name);
    // Other programs the user associated with the type stay, after this one.
    std::string added = name + ";";
    std::string before = apps.ReadString("Added Associations", KvxMimeType, "");
    for (size_t at = 0; at < before.size();) {
        size_t end = before.find(';', at);
        if (end == std::string::npos) end = before.size();
        std::string other = before.substr(at, end - at);
        if (!other.empty() && other != name) added += other + ";";
        at = end + 1;
    }
    apps.WriteString("Added Associations", KvxMimeType, added);
    ok = apps.SaveAs(list) && ok;
    UpdateDesktopDatabase(folders);
    return ok;
}

} // namespace tavo
