// Program group commands.
#include "installer/ProgramGroup.h"

namespace tavo {

namespace {

// Builds the bracketed commands and takes one apart again under the same quoting rule. Each
// builder makes its arguments with GroupArgument, except that the group name goes straight to
// Quoted; the parser accepts both forms and hands the arguments back bare. A text that breaks the
// form gives nothing rather than a partial command. The functions share no state.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::string GroupArgument(std::string_view argument) {
    // `a,b` becomes `"a,b"`, since a bare comma would split it in two; a plain `TAVO` stays as it
    // is.
    if (argument.find_first_of(",)\"") == std::string_view::npos) return std::string(argument);
    return Quoted(argument);
}

std::string CreateGroupCommand(std::string_view group) {
    return "[CreateGroup(" + Quoted(group) + ")]\r\n";
}

std::string AddItemCommand(std::string_view commandLine, std::string_view name) {
    return "[AddItem(" + GroupArgument(commandLine) + "," + GroupArgument(name) + ")]\r\n";
}

std::string DeleteItemCommand(std::string_view name) {
    return "[DeleteItem(" + GroupArgument(name) + ")]\r\n";
}

std::optional<GroupCommand> ParseGroupCommand(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    if (text.size() < 4 || text.front() != '[' || text.back() != ']') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    size_t open = text.find('(');
    if (open == std::string_view::npos || open == 0 || text.back() != ')') return std::nullopt;
    GroupCommand command;
    command.verb = std::string(text.substr(0, open));
    // The last character is ')', so `open` lies before it and this length cannot go below zero.
    std::string_view args = text.substr(open + 1, text.size() - open - 2);
    if (args.empty()) return command;

    size_t i = 0;
    for (;;) {
        std::string arg;
        if (i < args.size() && args[i] == '"') {
            for (++i;; ++i) {
                if (i >= args.size()) return std::nullopt; // quote never closed
                // A doubled quote stands for one: `"a""b"` gives `a"b`. A single one ends the
                // argument.
                if (args[i] == '"') {
                    if (i + 1 < args.size() && args[i + 1] == '"') {
                        arg += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                arg += args[i];
            }
            if (i < args.size() && args[i] != ',') return std::nullopt;
        } else {
            size_t comma = args.find(',', i);
            if (comma == std::string_view::npos) comma = args.size();
            arg = std::string(args.substr(i, comma - i));
            if (arg.find_first_of(")\"") != std::string::npos) return std::nullopt;
            i = comma;
        }
        command.arguments.push_back(std::move(arg));
        if (i >= args.size()) return command;
        // After a last comma the loop runs once more: `a,` gives two arguments, the second empty.
        ++i; // the comma
    }
}

} // namespace tavo
