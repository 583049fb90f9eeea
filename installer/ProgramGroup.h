// The program group's command texts, as the installer sends them to the desktop's program
// manager, and the link that carries them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// An argument as a command writes it: as it is, or, when it holds ',', ')' or '"', in
// double quotes with every inner quote doubled.
std::string GroupArgument(std::string_view argument);

// "[CreateGroup(\"<group>\")]\r\n" (the group's name always in quotes).
std::string CreateGroupCommand(std::string_view group);
// "[AddItem(<commandLine>,<name>)]\r\n".
std::string AddItemCommand(std::string_view commandLine, std::string_view name);
// "[DeleteItem(<name>)]\r\n".
std::string DeleteItemCommand(std::string_view name);

struct GroupCommand {
    std::string verb;                   // CreateGroup, AddItem, DeleteItem, ...
    std::vector<std::string> arguments; // quotes taken off
};
// The command a text holds ("[Verb(arg,...)]", a line end after it allowed); nothing when
// it is not one.
std::optional<GroupCommand> ParseGroupCommand(std::string_view text);

// The conversation with the program manager: each command is carried out or refused.
class ProgramGroupLink {
public:
    virtual ~ProgramGroupLink() = default;
    virtual bool Execute(const std::string& command) = 0;
};

} // namespace tavo
