// Starting another program without a shell.
#include "platform/ProgramStart.h"

#include "platform/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace tavo {

namespace {

// Why a program that would not start did not: it is missing, or its folder is.
StartResult Missing(const QString& program) {
    if (!program.contains('/'))
        return QStandardPaths::findExecutable(program).isEmpty() ? StartResult::FileNotFound
                                                                 : StartResult::Failed;
    const QFileInfo file(program);
    if (file.exists()) return StartResult::Failed;
    return file.dir().exists() ? StartResult::FileNotFound : StartResult::PathNotFound;
}

StartResult Run(const QString& program, const QStringList& arguments, std::string* error,
                int64_t* pid) {
    if (program.isEmpty()) {
        if (error) *error = "no program";
        return StartResult::NoCommand;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    qint64 started = 0;
    if (process.startDetached(&started)) {
        if (pid) *pid = started;
        return StartResult::Started;
    }
    if (error) *error = FromQString(process.errorString());
    return Missing(program);
}

} // namespace

StartResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       std::string* error, int64_t* pid) {
    QStringList args;
    for (const std::string& a : arguments) args << ToQString(a);
    return Run(ToQString(program), args, error, pid);
}

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  std::string* error, int64_t* pid) {
    return RunProgram(program, arguments, error, pid) == StartResult::Started;
}

StartResult RunCommandLine(const std::string& commandLine, std::string* error) {
    QStringList words = QProcess::splitCommand(ToQString(commandLine));
    if (words.isEmpty()) {
        if (error) *error = "empty command";
        return StartResult::NoCommand;
    }
    const QString program = words.takeFirst();
    return Run(program, words, error, nullptr);
}

bool StartCommandLine(const std::string& commandLine, std::string* error) {
    return RunCommandLine(commandLine, error) == StartResult::Started;
}

std::string CommandLineWord(const std::string& word) {
    const bool plain = !word.empty() && word.find_first_of(" \t\n\r\v\f\"") == std::string::npos;
    if (plain) return word;
    std::string quoted = "\"";
    for (char c : word) quoted += c == '"' ? std::string("\"\"\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace tavo
