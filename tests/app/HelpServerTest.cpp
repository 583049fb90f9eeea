// The reader program's help server through the program's own wiring: macros sent on
// the help socket, the document and page they leave on show, and the whole road from
// a dialog's help button in the editor to the reader process started beside it.
#include "AppFixture.h"
#include "MouseAtPlace.h"

#include "app/ProgramMode.h"
#include "convert/forms/TfImpRTF.h"
#include "document/DocumentHeader.h"
#include "document/Records.h"
#include "platform/ContextHelp.h"
#include "platform/ContextHelpServer.h"

#include <QAction>
#include <QLocalSocket>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

const char* const LoadWarning = "Non riesco a caricare il context-sensitive help\rrichiesto: ";

// Sends one macro as the editor's client does and waits, running the event loop, for
// the answer byte ('n' for none).
char SendMacro(const std::string& macro) {
    QLocalSocket socket;
    socket.connectToServer(HelpSocketName());
    if (!QTest::qWaitFor([&] { return socket.state() == QLocalSocket::ConnectedState; }, 3000))
        return 'x';
    socket.write(macro.data(), static_cast<qint64>(macro.size()));
    socket.write("\0", 1);
    (void)QTest::qWaitFor(
        [&] {
            return socket.bytesAvailable() > 0 || socket.state() != QLocalSocket::ConnectedState;
        },
        5000);
    char answer = 'n';
    return socket.getChar(&answer) ? answer : 'n';
}

class HelpServerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        fs::create_directories(work);
        help = work + "selfhelp.kvx";
        fs::copy_file(fs::path(TAVO_BINARY_DIR) / "selfhelp.kvx", help);
    }
    TfPrinc& StartReader() { return Start("/usr/bin/tavord", {"needhelp"}); }
    std::string help;
};

TEST_F(HelpServerTest, MacrosShowTheirPage) {
    TfPrinc& w = StartReader();
    ASSERT_TRUE(w.NeedHelp && w.NeedHelp->Listening());
    const fs::path blanks = dir / "i miei file";
    fs::create_directories(blanks);
    const std::string sample = (blanks / "sample.kvx").string();
    fs::copy_file(fs::path(TAVO_BINARY_DIR) / "samples" / "sample.kvx", sample);

    struct Case {
        const char* name;
        std::string macro;
        char answer;
        std::string document;
        int page;
    };
    const Case cases[] = {
        {"the client's own words", "visualizza " + help + " 14", '1', help, 14},
        {"the verb in any case", "SHOW " + help + " 51", '1', help, 51},
        {"another verb is ignored", "apri " + help + " 3", '0', help, 51},
        {"a page that is no number gives the cover", "Visualizza " + help + " abc", '1', help, 5},
        {"a page past the last gives the first", "visualizza " + help + " 9999", '1', help, 0},
        {"a negative page gives the first", "visualizza " + help + " -3", '1', help, 0},
        {"another document, in a folder with blanks", "sHoW " + sample + " 2", '1', sample, 2},
        {"back to the help", "visualizza " + help + " 138", '1', help, 138},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cover as the open document has it: 5 for the help here, so it shows.
        if (w.DocumentPath() == help) DocHeader.CoverPage = 5;
        EXPECT_EQ(SendMacro(c.macro), c.answer);
        EXPECT_EQ(w.DocumentPath(), c.document);
        EXPECT_EQ(CurrentPage, c.page);
        EXPECT_EQ(PageReady, 1) << "the view follows the page on show";
        EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
    }
    // The same document is never read again: what is in memory stays.
    ObjectStore.Page(3).Title.assign("segno");
    EXPECT_EQ(SendMacro("visualizza " + help + " 7"), '1');
    EXPECT_EQ(ObjectStore.Page(3).Title.str(), "segno");
    EXPECT_EQ(CurrentPage, 7);
}

// A work folder near its 127 characters makes a macro longer than the old 127: the
// page and the file are kept whole.
TEST_F(HelpServerTest, ALongWorkFolderKeepsThePage) {
    const std::string base = dir.path().string() + "/";
    const std::string deep = base + std::string(126 - base.size() - 8, 'w') + "/lavoro/";
    ASSERT_EQ(deep.size(), 126u);
    fs::create_directories(deep);
    fs::copy_file(help, deep + "selfhelp.kvx");
    WriteIni("[Opzioni]\r\nLavoroPath=" + deep + "\r\n");
    TfPrinc& w = StartReader();
    ASSERT_EQ(ProgramSettings.LavoroPath, deep);
    EXPECT_EQ(SendMacro(ContextHelpMacro(deep + "selfhelp.kvx", 135)), '1');
    EXPECT_EQ(w.DocumentPath(), deep + "selfhelp.kvx");
    EXPECT_EQ(CurrentPage, 135);
}

// A help document that cannot be read: the editor hears the refusal before the
// reader's warning holds its window, and the reader ends as a failed read ends it.
TEST_F(HelpServerTest, AMissingHelpDocumentIsRefusedAndReported) {
    TfPrinc& w = StartReader();
    const std::string missing = (dir / "nowhere" / "selfhelp.kvx").string();
    EXPECT_EQ(SendMacro("visualizza " + missing + " 3"), '0');
    ASSERT_FALSE(sink.shown.empty());
    EXPECT_EQ(sink.lastText(), LoadWarning + missing);
    EXPECT_EQ(sink.shown.back().title, TitleWarning);
    EXPECT_TRUE(w.Closed());
}

TEST_F(HelpServerTest, OnlyTheReaderProgramListens) {
    TfPrinc& w = Start("/usr/bin/tavoedit", {"needhelp"});
    EXPECT_EQ(w.NeedHelp, nullptr);
    EXPECT_EQ(SendMacro("visualizza " + help + " 1"), 'x') << "nobody answers";
}

// A minimised reader comes back maximised when asked for help.
TEST_F(HelpServerTest, AMinimisedReaderComesBackMaximised) {
    TfPrinc& w = StartReader();
    w.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(w.isMinimized());
    EXPECT_TRUE(w.NeedHelpExecuteMacro("visualizza " + help + " 16"));
    EXPECT_FALSE(w.isMinimized());
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(CurrentPage, 16);
}

// --- the editor and the reader process ---

bool ProcessGone(int64_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string word, name, state;
    return !(stat >> word >> name >> state) || state == "Z";
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The editor asks for help from a dialog's "?" button: the program's client starts
// the real reader program, which opens the help hypertext at the dialog's page; the
// next request goes to the same reader. The editor's window works all along.
TEST_F(HelpServerTest, HelpFromADialogStartsTheReaderThenReusesIt) {
    TfPrinc& w = Start();
    KeptHelpClient kept;
    ContextHelpClient& client = kept.c;
    client.socketName = HelpSocketName();
    // The reader is the program built beside this test's program.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (std::string(TAVO_BINARY_DIR) + ":" + path).c_str(), 1);
    // The reader says which page it shows on its error stream, into a file here.
    setenv("QT_LOGGING_RULES", "tavo.help.debug=true", 1);
    const fs::path log = dir / "reader.log";
    int starts = 0;
    int64_t reader = 0;
    client.startReader = [&, start = kept.start] {
        ++starts;
        const int saved = ::dup(2);
        const int file = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ::dup2(file, 2);
        reader = start();
        ::dup2(saved, 2);
        ::close(file);
        ::close(saved);
        return reader;
    };
    struct EndReader {
        int64_t& pid;
        ~EndReader() {
            if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGTERM);
            unsetenv("QT_LOGGING_RULES");
        }
    } endReader{reader};

    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(20);

    TfImpRTF dialog(nullptr, &w);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(ClickAtItsPlace(dialog.BDomanda), dialog.BDomanda);
    EXPECT_TRUE(client.Busy()) << "the request returns at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client.Busy(); }, 30000));
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
    EXPECT_EQ(starts, 1);
    ASSERT_GT(reader, 0);
    EXPECT_GT(ticks, 5) << "the window's timers ran while the reader started";
    const std::string shown = work + "selfhelp.kvx: page 15";
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return ReadAll(log).find(shown) != std::string::npos; }, 3000))
        << ReadAll(log);
    dialog.close();

    // The reader that answered is reused: the editor's own help, no second start.
    w.Help1->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client.Busy(); }, 10000));
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(ProcessGone(reader));
    const std::string first = work + "selfhelp.kvx: page 1\n";
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return ReadAll(log).find(first) != std::string::npos; }, 3000))
        << ReadAll(log);

    ::kill(static_cast<pid_t>(reader), SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ProcessGone(reader); }, 5000));
    reader = 0;
}

} // namespace
} // namespace tavo::test
