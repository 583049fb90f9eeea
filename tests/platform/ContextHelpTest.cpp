// The help client: macro text on the wire, a window that goes on working while it
// waits, one reader started at a time and none left behind, failures shown.
#include "platform/ContextHelp.h"

#include "document/ProgramSettings.h"
#include "platform/ProgramStart.h"

#include "ScriptedMessageSink.h"
#include "TempDir.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tavo {
namespace {

const std::string HelpFile = "/home/u/kvx/selfhelp.kvx";
const char* const NoAnswer = "Non riesco ad avviare l'applicazione TAVOreader\r\n"
                             "per fornire l'help context-sensitive.\r\n"
                             "Controlla sia installata correttamente.";

// A help server on the test's own thread, the window's thread: it can only answer
// while that thread's event loop runs. Each request it reads is answered with
// `reply`, or left unanswered and closed when `reply` is 0.
class HelpServer {
public:
    HelpServer(const QString& name, char reply) : reply_(reply) {
        QLocalServer::removeServer(name);
        listening_ = server_.listen(name);
        QObject::connect(&server_, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* s = server_.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(s, &QLocalSocket::readyRead, [this, s, buffer] {
                    *buffer += s->readAll();
                    if (!buffer->contains('\0')) return;
                    received.push_back(buffer->left(buffer->indexOf('\0')));
                    if (reply_ != 0) s->write(&reply_, 1);
                    s->disconnectFromServer();
                });
            }
        });
    }
    bool listening() const { return listening_; }
    std::vector<QByteArray> received;

private:
    QLocalServer server_;
    char reply_;
    bool listening_ = false;
};

class ContextHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        client.socketName = QString::fromStdString((dir / "help.sock").string());
        client.startWaitMs = 1500;
        client.answerWaitMs = 1500;
        client.startReader = [this] { return ++starts, int64_t(100 + starts); };
        client.stopReader = [this](int64_t pid) { stopped.push_back(pid); };
    }
    // Runs the event loop until the request has ended.
    bool WaitDone(int ms = 5000) {
        return QTest::qWaitFor([this] { return !client.Busy(); }, ms);
    }
    test::TempDir dir;
    test::ScriptedMessageSink sink;
    ContextHelpClient client;
    int starts = 0;
    std::vector<int64_t> stopped;
};

// The reader answers on the window's own thread: the request returns at once and
// the answer comes in while the window goes on.
TEST_F(ContextHelpTest, TheWindowGoesOnWhileTheRunningReaderAnswers) {
    HelpServer server(client.socketName, '1');
    ASSERT_TRUE(server.listening());
    client.ShowContextHelp(HelpFile, 14);
    EXPECT_TRUE(client.Busy());
    EXPECT_TRUE(server.received.empty());
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(server.received.size(), 1u);
    EXPECT_EQ(server.received[0], QByteArray("visualizza /home/u/kvx/selfhelp.kvx 14"));
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(stopped.empty());
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

// A refusal, and a conversation that ends without an answer, give the same warning.
TEST_F(ContextHelpTest, ARefusedOrUnansweredMacroIsReported) {
    for (char reply : {'0', '\0'}) {
        SCOPED_TRACE(int(reply));
        sink.shown.clear();
        HelpServer server(client.socketName, reply);
        client.ShowContextHelp(HelpFile, 1);
        ASSERT_TRUE(WaitDone());
        EXPECT_EQ(server.received.size(), 1u);
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].title, TitleWarning);
        EXPECT_EQ(sink.lastText(), NoAnswer);
    }
    EXPECT_TRUE(stopped.empty()) << "a reader that was already running is left alone";
}

// No reader listens: one is started, and requests made while it starts start no
// other; the newest of them is the one it is asked for.
TEST_F(ContextHelpTest, OneReaderIsStartedForRequestsMadeWhileItStarts) {
    std::unique_ptr<HelpServer> started;
    client.startReader = [&] {
        ++starts;
        QTimer::singleShot(300,
                           [&] { started = std::make_unique<HelpServer>(client.socketName, '1'); });
        return int64_t(4242);
    };
    client.ShowContextHelp(HelpFile, 51);
    QTest::qWait(100);
    client.ShowContextHelp(HelpFile, 52);
    client.ShowContextHelp(HelpFile, 53);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(starts, 1);
    ASSERT_TRUE(started);
    ASSERT_EQ(started->received.size(), 1u);
    EXPECT_TRUE(started->received[0].endsWith(" 53"));
    EXPECT_TRUE(stopped.empty()) << "a reader that answered keeps running";
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();

    // Asked while the answer is awaited, the next page follows once it is in.
    client.ShowContextHelp(HelpFile, 60);
    client.ShowContextHelp(HelpFile, 61);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started->received.size() == 3; }, 5000));
    ASSERT_TRUE(WaitDone());
    EXPECT_TRUE(started->received[1].endsWith(" 60"));
    EXPECT_TRUE(started->received[2].endsWith(" 61"));
    EXPECT_EQ(starts, 1);
}

TEST_F(ContextHelpTest, AReaderThatNeverListensIsEndedAndNoneStartedIsReported) {
    client.startWaitMs = 300;
    client.ShowContextHelp(HelpFile, 5);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stopped, std::vector<int64_t>{101});
    EXPECT_EQ(sink.lastText(), "No open link!");

    sink.shown.clear();
    client.startReader = [] { return int64_t(0); };
    client.ShowContextHelp(HelpFile, 5);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(sink.lastText(), "No open link!");
    EXPECT_EQ(stopped.size(), 1u);
}

// A reader started for help that listens but never answers is ended too.
TEST_F(ContextHelpTest, AStartedReaderThatNeverAnswersIsEnded) {
    std::unique_ptr<QLocalServer> silent;
    client.answerWaitMs = 300;
    client.startReader = [&] {
        silent = std::make_unique<QLocalServer>();
        silent->listen(client.socketName);
        return int64_t(777);
    };
    client.ShowContextHelp(HelpFile, 9);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(stopped, std::vector<int64_t>{777});
    EXPECT_EQ(sink.lastText(), NoAnswer);
}

// The program's own way of ending a reader that never answered: a real process
// started as the program starts the reader is gone afterwards.
TEST_F(ContextHelpTest, TheReaderProcessLeftWithoutAnswerIsEnded) {
    ContextHelpClient real; // the program's start and stop of the reader
    real.socketName = client.socketName;
    real.startWaitMs = 300;
    int64_t pid = 0;
    real.startReader = [&] {
        EXPECT_TRUE(StartProgram("sleep", {"30"}, nullptr, &pid));
        return pid;
    };
    real.ShowContextHelp(HelpFile, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !real.Busy(); }, 5000));
    ASSERT_GT(pid, 0);
    auto gone = [pid] {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string word, name, state;
        return !(stat >> word >> name >> state) || state == "Z";
    };
    EXPECT_TRUE(QTest::qWaitFor(gone, 3000)) << "the started reader is still running";
    EXPECT_EQ(sink.lastText(), "No open link!");
}

TEST(ContextHelp, SocketIsPerUser) {
    QString name = HelpSocketName();
    EXPECT_TRUE(name.contains("TAVOrd.needhelp"));
    EXPECT_TRUE(name.startsWith('/'));
}

} // namespace
} // namespace tavo
