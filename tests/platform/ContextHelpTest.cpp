// The help client: macro text on the wire, the reader started when nobody answers, failures shown.
#include "platform/ContextHelp.h"

#include "document/ProgramSettings.h"

#include "ScriptedMessageSink.h"
#include "TempDir.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace tavo {
namespace {

// A help server on its own thread that takes one request and answers `reply`.
class OneShotHelpServer {
public:
    OneShotHelpServer(QString name, char reply) {
        thread_.reset(QThread::create([this, name, reply] {
            QLocalServer server;
            QLocalServer::removeServer(name);
            listening_ = server.listen(name);
            ready_ = true;
            if (!listening_ || !server.waitForNewConnection(5000)) return;
            QLocalSocket* s = server.nextPendingConnection();
            while (!received_.contains('\0') && s->waitForReadyRead(5000))
                received_ += s->readAll();
            s->write(&reply, 1);
            s->waitForBytesWritten(5000);
            s->waitForDisconnected(5000);
        }));
        thread_->start();
        while (!ready_) std::this_thread::yield();
    }
    ~OneShotHelpServer() { thread_->wait(); }
    bool listening() const { return listening_; }
    QByteArray received() {
        thread_->wait();
        return received_;
    }

private:
    std::unique_ptr<QThread> thread_;
    std::atomic<bool> ready_{false}, listening_{false};
    QByteArray received_;
};

class ContextHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProgramSettings.LavoroPath = "/home/u/kvx/";
        client.socketName = QString::fromStdString((dir / "help.sock").string());
        client.startWaitMs = 1500;
        client.answerWaitMs = 3000;
    }
    void TearDown() override { ProgramSettings = DefaultProgramSettings(); }
    test::TempDir dir;
    test::ScriptedMessageSink sink;
    ContextHelpClient client;
};

TEST_F(ContextHelpTest, SendsTheMacroToARunningReader) {
    int starts = 0;
    client.startReader = [&] { return ++starts, true; };
    OneShotHelpServer server(client.socketName, '1');
    ASSERT_TRUE(server.listening());
    client.ShowContextHelp(14);
    EXPECT_EQ(server.received(), QByteArray("visualizza /home/u/kvx/selfhelp.kvx 14") + '\0');
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(ContextHelpTest, ARefusedMacroIsReported) {
    OneShotHelpServer server(client.socketName, '0');
    client.ShowContextHelp(1);
    server.received();
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].title, TitleWarning);
    EXPECT_EQ(sink.lastText(), "Non riesco ad avviare l'applicazione TAVOreader\r\n"
                               "per fornire l'help context-sensitive.\r\n"
                               "Controlla sia installata correttamente.");
}

TEST_F(ContextHelpTest, StartsTheReaderWhenNobodyAnswers) {
    std::unique_ptr<OneShotHelpServer> started;
    client.startReader = [&] {
        started = std::make_unique<OneShotHelpServer>(client.socketName, '1');
        return true;
    };
    client.ShowContextHelp(51);
    ASSERT_TRUE(started);
    EXPECT_TRUE(started->received().startsWith("visualizza "));
    EXPECT_TRUE(sink.shown.empty());

    sink.shown.clear();
    client.startReader = [] { return false; };
    client.ShowContextHelp(51);
    EXPECT_EQ(sink.lastText(), "No open link!");
}

TEST(ContextHelp, SocketIsPerUser) {
    QString name = HelpSocketName();
    EXPECT_TRUE(name.contains("TAVOrd.needhelp"));
    EXPECT_TRUE(name.startsWith('/'));
}

} // namespace
} // namespace tavo
