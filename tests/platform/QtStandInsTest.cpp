// Message boxes over QMessageBox and program start without a shell.
#include "platform/ProgramStart.h"
#include "platform/QtMessageSink.h"
#include "platform/Text.h"

#include "TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tavo {
namespace {

struct SeenBox {
    QString title, text;
    QStringList buttons;
};

// Presses the button with `press` on the next box that opens, and records the box.
void PressOnNextBox(const QString& press, SeenBox& seen) {
    QTimer::singleShot(0, [press, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return PressOnNextBox(press, seen);
        seen.title = box->windowTitle();
        seen.text = box->text();
        for (QAbstractButton* b : box->buttons()) {
            seen.buttons << b->text();
            if (b->text() == press) b->click();
        }
    });
}

TEST(QtMessageSink, ShowsTheSystemsBoxesAndReturnsTheButtonPressed) {
    QtMessageSink sink;
    SetProgramName("TAVOedit");
    struct Case {
        QString press;
        int expect;
    } cases[] = {{ToQString("S\xEC"), IDYES}, {"No", IDNO}, {"Annulla", IDCANCEL}};
    for (const Case& c : cases) {
        SeenBox seen;
        PressOnNextBox(c.press, seen);
        EXPECT_EQ(AskYesNoCancel("Salvo?\rDavvero?"), c.expect);
        EXPECT_EQ(seen.title, "TAVOedit");
        EXPECT_EQ(seen.text, "Salvo?\nDavvero?");
        EXPECT_EQ(seen.buttons.size(), 3);
    }
    SeenBox seen;
    PressOnNextBox("OK", seen);
    ShowError(std::string("Prima\r\nriga\0nascosta", 21));
    EXPECT_EQ(seen.title, "TAVOtool-KR: errore");
    EXPECT_EQ(seen.text, "Prima\nriga");
}

TEST(ProgramStart, ArgumentsReachTheProgramLiterally) {
    test::TempDir dir;
    std::string odd = (dir / "a;b $HOME `x`").string();
    ASSERT_TRUE(StartProgram("touch", {odd}));
    for (int i = 0; i < 200 && !std::filesystem::exists(odd); ++i) QTest::qWait(10);
    EXPECT_TRUE(std::filesystem::exists(odd));
    ASSERT_TRUE(StartCommandLine("touch \"" + (dir / "two words").string() + "\""));
    for (int i = 0; i < 200 && !std::filesystem::exists(dir / "two words"); ++i) QTest::qWait(10);
    EXPECT_TRUE(std::filesystem::exists(dir / "two words"));
}

// A word written for a command line splits back as that one word, whatever it holds.
TEST(ProgramStart, ACommandLineWordSplitsBackWhole) {
    for (const std::string word :
         {"/usr/bin/prog", "/home/anna/I miei programmi/prog", "dice \"ciao\"", "tab\tqui", "\""}) {
        const QStringList words = QProcess::splitCommand(
            ToQString(CommandLineWord(word) + " --dopo " + CommandLineWord(word)));
        ASSERT_EQ(words.size(), 3) << word << " -> " << CommandLineWord(word);
        EXPECT_EQ(FromQString(words[0]), word);
        EXPECT_EQ(FromQString(words[2]), word);
    }
    EXPECT_EQ(CommandLineWord("/usr/bin/prog"), "/usr/bin/prog");
}

TEST(ProgramStart, AProgramThatCannotStartIsReported) {
    std::string error;
    EXPECT_FALSE(StartProgram("/nonexistent/tavo-program", {}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(StartCommandLine("   ", &error));

    // A missing program is told from a missing folder and from one that is there but
    // would not start, so that the caller can ask for its path again.
    test::TempDir dir;
    const std::string plain = (dir / "not-a-program").string();
    std::ofstream(plain) << "text";
    const struct {
        std::string command;
        StartResult result;
    } cases[] = {
        {"/nonexistent/tavo-program -x", StartResult::PathNotFound},
        {(dir / "missing").string(), StartResult::FileNotFound},
        {"tavo-no-such-program-anywhere a b", StartResult::FileNotFound},
        {"\"" + plain + "\" one", StartResult::Failed},
        {" \t ", StartResult::NoCommand},
    };
    for (const auto& c : cases) EXPECT_EQ(RunCommandLine(c.command), c.result) << c.command;
}

} // namespace
} // namespace tavo
