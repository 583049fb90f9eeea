// Starting another program: an argument list run without a shell, never waited for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

// How a start went. The callers tell a program that is not there (so that its path can
// be asked for again) from one that is there and would not start.
enum class StartResult { Started, NoCommand, FileNotFound, PathNotFound, Failed };

// Starts program with arguments (Windows-1252 texts); a program without a folder is
// looked up on PATH. `error` (if given) says why it did not start; `pid` (if given)
// receives the started process's id.
StartResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       std::string* error = nullptr, int64_t* pid = nullptr);
// The same, true when it started.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  std::string* error = nullptr, int64_t* pid = nullptr);
// A stored command text (program and arguments in one line) split by the usual quoting
// rules: blanks part the words, a double-quoted stretch is one word, and three double
// quotes stand for one. Nothing else in it has a meaning.
StartResult RunCommandLine(const std::string& commandLine, std::string* error = nullptr);
bool StartCommandLine(const std::string& commandLine, std::string* error = nullptr);
// A non-empty `word` written so that the command text splits it back as that one word:
// as it is when it holds no blank and no double quote, else in double quotes.
std::string CommandLineWord(const std::string& word);

} // namespace tavo
