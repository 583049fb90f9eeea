// The reader's help server: the answer each request gets, one macro at a time, and
// the socket taken over from a reader that ended.
#include "platform/ContextHelpServer.h"

#include "document/ProgramSettings.h"
#include "platform/ContextHelp.h"

#include "ScriptedMessageSink.h"
#include "TempDir.h"

#include <QLocalServer>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace tavo {
namespace {

namespace fs = std::filesystem;

class ContextHelpServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProgramSettings.LavoroPath = "/w/";
        client.socketName = QString::fromStdString((dir / "help.sock").string());
        client.startReader = [] { return int64_t(0); };
    }
    void TearDown() override { ProgramSettings = DefaultProgramSettings(); }
    bool Ask(int page) {
        client.ShowContextHelp("/w/selfhelp.kvx", page);
        return QTest::qWaitFor([this] { return !client.Busy(); }, 5000);
    }
    test::TempDir dir;
    test::ScriptedMessageSink sink;
    ContextHelpClient client;
};

TEST_F(ContextHelpServerTest, EachMacroIsAnsweredWithItsOutcome) {
    std::vector<std::string> macros;
    bool outcome = true;
    ContextHelpServer server(
        [&](const std::string& macro, const std::function<void(bool)>& answer) {
            macros.push_back(macro);
            answer(outcome);
        });
    ASSERT_TRUE(server.Listen(client.socketName));
    ASSERT_TRUE(Ask(14));
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
    outcome = false;
    ASSERT_TRUE(Ask(15));
    ASSERT_EQ(sink.shown.size(), 1u) << "a macro that failed is reported by the editor";
    EXPECT_EQ(sink.shown[0].title, TitleWarning);
    EXPECT_EQ(macros, (std::vector<std::string>{"visualizza /w/selfhelp.kvx 14",
                                                "visualizza /w/selfhelp.kvx 15"}));
}

// A macro that waits on a box runs the event loop: one arriving then waits its turn.
TEST_F(ContextHelpServerTest, MacrosAreCarriedOutOneAtATimeInOrder) {
    std::vector<std::string> steps;
    ContextHelpServer server(
        [&](const std::string& macro, const std::function<void(bool)>& answer) {
            steps.push_back("begin " + macro.substr(macro.rfind(' ') + 1));
            if (steps.size() == 1) QTest::qWait(400);
            steps.push_back("end " + macro.substr(macro.rfind(' ') + 1));
            answer(true);
        });
    ASSERT_TRUE(server.Listen(client.socketName));
    ContextHelpClient second;
    second.socketName = client.socketName;
    second.startReader = [] { return int64_t(0); };
    client.ShowContextHelp("/w/selfhelp.kvx", 1);
    QTimer::singleShot(100, [&] { second.ShowContextHelp("/w/selfhelp.kvx", 2); });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return steps.size() == 4 && !client.Busy() && !second.Busy(); }, 5000));
    EXPECT_EQ(steps, (std::vector<std::string>{"begin 1", "end 1", "begin 2", "end 2"}));
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

TEST_F(ContextHelpServerTest, TheSocketOfAReaderThatEndedIsTakenOverAndALiveOneIsLeft) {
    const std::string path = client.socketName.toStdString();
    // A socket file nobody listens on, as a reader that ended abruptly leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    int carried = 0;
    ContextHelpServer first([&](const std::string&, const std::function<void(bool)>& answer) {
        ++carried;
        answer(true);
    });
    ASSERT_TRUE(first.Listen(client.socketName));
    struct stat made {};
    ASSERT_EQ(::stat(path.c_str(), &made), 0);
    EXPECT_TRUE(S_ISSOCK(made.st_mode));
    EXPECT_EQ(made.st_mode & 077, 0u) << "only this user may connect";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "nothing is left beside the socket";
    ContextHelpServer second([](const std::string&, const std::function<void(bool)>&) {});
    EXPECT_FALSE(second.Listen(client.socketName)) << "the running reader keeps answering";
    ASSERT_TRUE(Ask(3));
    EXPECT_EQ(carried, 1);
}

} // namespace
} // namespace tavo
