// Starting another program without a shell.
#include "platform/ProgramStart.h"

#include "platform/Text.h"
#include "platform/core/CommandLine.h"

#include <QProcess>
#include <QStringList>

namespace tavo {

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  std::string* error, int64_t* pid) {
    if (program.empty()) {
        if (error) *error = "no program";
        return false;
    }
    QStringList args;
    for (const std::string& a : arguments) args << ToQString(a);
    QProcess process;
    process.setProgram(ToQString(program));
    process.setArguments(args);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    qint64 started = 0;
    if (process.startDetached(&started)) {
        if (pid) *pid = started;
        return true;
    }
    if (error) *error = FromQString(process.errorString());
    return false;
}

bool StartCommandLine(const std::string& commandLine, std::string* error) {
    std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty()) {
        if (error) *error = "empty command";
        return false;
    }
    std::string program = words.front();
    words.erase(words.begin());
    return StartProgram(program, words, error);
}

} // namespace tavo
