// The help client over a local socket.
#include "platform/ContextHelp.h"

#include "document/Messages.h"
#include "document/ProgramSettings.h"
#include "platform/ProgramStart.h"
#include "platform/Text.h"
#include "platform/core/WindowsDir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <unistd.h>

namespace tavo {

QString HelpSocketName() {
    const QString name = QStringLiteral("%1.%2").arg(HelpService, HelpTopic);
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) return QDir(runtime).filePath(name);
    return QDir(QDir::tempPath()).filePath(name + QStringLiteral("-%1").arg(getuid()));
}

std::string ContextHelpMacro(int page) {
    return "visualizza " + ProgramSettings.LavoroPath + "selfhelp.kvx " + std::to_string(page);
}

namespace {

bool StartReaderProgram() {
    std::string program = "tavord";
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.isEmpty()) {
        auto beside = FindFileNoCase(FromQString(dir), "tavord");
        if (std::filesystem::exists(beside)) program = beside.string();
    }
    return StartProgram(program, {HelpTopic});
}

bool Connect(QLocalSocket& socket, const QString& name, int waitMs) {
    socket.connectToServer(name);
    return socket.waitForConnected(waitMs);
}

} // namespace

ContextHelpClient::ContextHelpClient()
    : socketName(HelpSocketName()), startReader(StartReaderProgram) {}

void ContextHelpClient::ShowContextHelp(int page) {
    if (socketName.isEmpty()) {
        ShowInfo("No set link!");
        return;
    }
    QLocalSocket socket;
    if (!Connect(socket, socketName, 1000)) {
        // No server answers: start the reader, which waits for help requests, and try again.
        bool connected = false;
        if (startReader && startReader()) {
            QDeadlineTimer deadline(startWaitMs);
            while (!connected && !deadline.hasExpired()) {
                socket.abort();
                connected = Connect(socket, socketName, 200);
                if (!connected) QThread::msleep(100);
            }
        }
        if (!connected) {
            ShowInfo("No open link!");
            return;
        }
    }

    std::string macro = ContextHelpMacro(page);
    socket.write(macro.data(), static_cast<qint64>(macro.size()));
    socket.write("\0", 1);
    socket.flush();
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(answerWaitMs)) {}
    bool done = socket.bytesToWrite() == 0;
    char answer = '0';
    if (done) {
        QDeadlineTimer deadline(answerWaitMs);
        while (socket.bytesAvailable() < 1 && !deadline.hasExpired() &&
               socket.state() == QLocalSocket::ConnectedState)
            socket.waitForReadyRead(
                static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        done = socket.getChar(&answer);
    }
    if (!done || answer != '1')
        ShowWarning("Non riesco ad avviare l'applicazione TAVOreader\r\n"
                    "per fornire l'help context-sensitive.\r\n"
                    "Controlla sia installata correttamente.");
    socket.disconnectFromServer();
}

void ShowContextHelp(int page) {
    ContextHelpClient client;
    client.ShowContextHelp(page);
}

} // namespace tavo
