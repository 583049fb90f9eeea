// The program group and the document type on a freedesktop desktop. A group is a menu
// folder (a directory entry and a merged menu), an item a .desktop entry in it; documents
// are the MIME type application/x-kvx for *.kvx, with the installed program as its default.
#pragma once

#include "installer/ProgramGroup.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tavo {

struct DesktopFolders {
    std::filesystem::path dataHome;   // $XDG_DATA_HOME: applications, desktop-directories, mime
    std::filesystem::path configHome; // $XDG_CONFIG_HOME: menus, mimeapps.list
    // The user's folders.
    static DesktopFolders OfUser();
};

constexpr const char* KvxMimeType = "application/x-kvx";

// An argument of an Exec key: in double quotes, '"', '`', '$' and '\' escaped with a
// backslash, '%' doubled; then written as a string value, with its backslashes doubled.
std::string DesktopExecArgument(std::string_view argument);

// The program manager on the desktop: carries out CreateGroup, AddItem and DeleteItem. An
// item whose command line names a document (a .kvx file) opens it with `documentProgram`;
// any other item runs its command line's file. Texts are Windows-1252; the entries are
// written in UTF-8.
class DesktopProgramGroup : public ProgramGroupLink {
public:
    DesktopProgramGroup(DesktopFolders folders, std::string documentProgram);
    bool Execute(const std::string& command) override;

    // The entry file of an item of a group.
    std::filesystem::path ItemEntry(std::string_view group, std::string_view item) const;
    std::filesystem::path GroupMenu(std::string_view group) const;
    std::filesystem::path GroupDirectory(std::string_view group) const;

private:
    bool CreateGroup(const std::string& group);
    bool AddItem(const std::string& commandLine, const std::string& name);
    bool DeleteItem(const std::string& name);

    DesktopFolders folders_;
    std::string documentProgram_;
    std::string group_; // the group CreateGroup made current
};

// The entry that opens documents with `program` (hidden from the menu), the MIME type of
// *.kvx (its package and update-mime-database) and the entry as the type's default in
// mimeapps.list. The entry's name: "tavo-" + the program's file name + ".desktop". False
// when a file could not be written or the MIME database not be updated.
bool RegisterDocumentType(const DesktopFolders& folders, const std::string& program);
std::string DocumentTypeEntryName(const std::string& program);

} // namespace tavo
