// The server-dialogue form on Qt's event loop, against a real web server on loopback.
#include "net/forms/TfStoDial.h"
#include "net/forms/MemoDialogueLog.h"

#include "LighttpdServer.h"
#include "Loopback.h"
#include "ScriptedMessageSink.h"
#include "ScriptedServer.h"
#include "TempDir.h"

#include "document/ProgramSettings.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace tavo;
using namespace tavo::test;

TEST(TfStoDialForm, NamesAndCaption) {
    TfStoDial form;
    EXPECT_EQ(form.objectName(), "fStoDial");
    EXPECT_EQ(form.windowTitle(), "Sto dialogando con la rete...");
    EXPECT_EQ(fStoDial, &form);
    for (const char* name : {"BChiudi", "BFconnect"})
        EXPECT_EQ(form.findChild<QPushButton*>(name)->text(), "Stop!") << name;
    EXPECT_EQ(form.findChild<QLabel*>("Label1")->text(), "Ready");
    EXPECT_NE(form.findChild<QProgressBar*>("Gauge1"), nullptr);
    EXPECT_EQ(form.DialogueHost(), TfStoDial::DefaultServer);
    EXPECT_EQ(form.DialoguePort(), 80);
}

TEST(TfStoDialForm, TransfersOnTheEventLoopAndStops) {
    LighttpdServer server;
    ScriptedMessageSink boxes;
    TempDir temp;
    TfStoDial form;
    form.SetServer("127.0.0.1", server.port());

    auto dest = temp / "text.txt";
    EXPECT_EQ(form.DownloadToFile("/text_lines.txt", dest.string()), 200);
    EXPECT_EQ(FileBytes(dest), FileBytes(server.documentRoot() / "text_lines.txt"));
    EXPECT_EQ(form.Gauge1->value(), 100);
    EXPECT_EQ(form.Label1->text(), "Connessione conclusa.");
    EXPECT_FALSE(form.isVisible());

    ProgramSettings.LavoroPath = temp.path().string() + "/";
    MemoLines memo;
    EXPECT_EQ(form.FetchServerText("/text_lines.txt", memo), 200);
    EXPECT_EQ(memo.size(), 3u);

    MemoLines answer;
    MemoLines request{"GET /answer_without_line_end.txt HTTP/1.0", ""};
    form.SendRequest(answer, &request);
    EXPECT_TRUE(form.CheckYesAnswer(answer));
    EXPECT_TRUE(boxes.shown.empty());

    // Stop! while a slow answer trickles in; a picture of the form is taken on the way.
    std::vector<std::string> slow(400, std::string(1000, 'z'));
    slow.insert(slow.begin(), "HTTP/1.0 200 OK\r\nContent-Length: 400000\r\n\r\n");
    ScriptedServer trickle({slow, true, 0, false, 10});
    form.SetServer("127.0.0.1", trickle.port());
    std::ofstream(dest) << "old";
    QTimer::singleShot(300, &form, [&] {
        if (const char* shot = std::getenv("TAVO_SCREENSHOT_DIR"))
            form.grab().save(QString(shot) + "/fStoDial.png");
        form.BChiudi->click();
    });
    EXPECT_EQ(form.DownloadToFile("/slow", dest.string()), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Interrotto dall'utente!");
    EXPECT_FALSE(boxes.shown[0].taskModal);
    EXPECT_EQ(FileBytes(dest), "old");

    // Refused: the connection message, and the form is ready again afterwards.
    boxes.shown.clear();
    form.SetServer("127.0.0.1", ClosedLoopbackPort());
    EXPECT_EQ(form.DownloadToFile("/text_lines.txt", dest.string()), 0);
    EXPECT_EQ(boxes.lastText(), "Problema nella connessione. Controllare i parametri.");
    form.SetServer("127.0.0.1", server.port());
    EXPECT_EQ(form.DownloadToFile("/text_lines.txt", dest.string()), 200);
}

TEST(MemoDialogueLog, RefusesWhenFullAndDropsFirstLine) {
    QPlainTextEdit memo;
    MemoDialogueLog log(&memo);
    EXPECT_TRUE(log.AddLine("first"));
    EXPECT_TRUE(log.AddLine("second \xE8"));
    EXPECT_EQ(memo.toPlainText(), QString::fromUtf8("first\nsecond \u00E8"));
    log.DeleteFirstLine();
    EXPECT_EQ(memo.toPlainText(), QString::fromUtf8("second \u00E8"));
    std::string big(MemoDialogueLog::Capacity, 'x');
    EXPECT_FALSE(log.AddLine(big));
}
