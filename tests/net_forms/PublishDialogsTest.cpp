// The publish, delete and fetch dialogs end to end: real forms, lighttpd and the test script.
#include "net/CourseIndex.h"
#include "net/forms/TfStoDial.h"
#include "net/forms/tFrete1.h"

#include "document/DocumentHeader.h"
#include "document/ProgramSettings.h"
#include "platform/Text.h"

#include "LighttpdServer.h"
#include "Loopback.h"
#include "ScriptedMessageSink.h"
#include "TempDir.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <fstream>

namespace tavo {
namespace {

using namespace tavo::test;
namespace fs = std::filesystem;

LighttpdServer::Options FreshFiles() {
    LighttpdServer::Options options;
    options.extraConfig.push_back("server.stat-cache-engine = \"disable\"");
    return options;
}

void Screenshot(QWidget& widget, const char* name) {
    if (const char* dir = std::getenv("TAVO_SCREENSHOT_DIR"))
        widget.grab().save(QString(dir) + "/" + name + ".png");
}

class PublishDialogs : public ::testing::Test {
protected:
    PublishDialogs() : server(FreshFiles()) {
        ProgramSettings.Server = "127.0.0.1";
        ProgramSettings.Porta = server.port();
        ProgramSettings.Utente = "ann";
        ProgramSettings.TavoBaseDir = "/tavo/";
        ProgramSettings.TavoBaseDir2 = "/cgi-bin/cgi-tavo/";
        ProgramSettings.LavoroPath = temp.path().string() + "/";
        SessionPassword.clear();
        document = (temp / "Rivolta.kvx").string();
        std::ofstream(document, std::ios::binary) << "document bytes";
        DocHeader.Title.assign("La rivolta");
    }
    ~PublishDialogs() override { SessionPassword.clear(); }

    std::string Served(const std::string& path) const {
        return FileBytes(server.documentRoot() / path);
    }

    ScriptedMessageSink boxes;
    TempDir temp;
    LighttpdServer server;
    TfStoDial dial;
    std::string document;
};

TEST_F(PublishDialogs, PublishListsTheCoursesAndPublishesIntoTheChosenOne) {
    tFrete1 dialog;
    dialog.SetDocumentPath(document);
    dialog.show();
    ASSERT_EQ(dialog.CBcorsi->count(), 2); // anna's course is not ann's
    EXPECT_EQ(FromQString(dialog.CBcorsi->itemText(0)), "   Storia moderna");
    EXPECT_EQ(FromQString(dialog.CBcorsi->itemText(1)), "   Fisica generale");
    EXPECT_EQ(FromQString(dialog.Eindirizzo->text()), "http://127.0.0.1/corsi/storia/lista.html");
    EXPECT_EQ(FromQString(dialog.Eutente->text()), "ann");
    EXPECT_TRUE(dialog.LabelSel->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.LabelWarn->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.width(), tFrete1::NarrowWidth);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();

    dialog.CBcorsi->setCurrentIndex(1);
    dialog.CBcorsiChange();
    EXPECT_EQ(FromQString(dialog.EdirWrite->text()), "/corsi/fisica/");
    dialog.Epass->setText("segreto");
    Screenshot(dialog, "Frete1");
    dialog.BChiudi->click();
    EXPECT_EQ(dialog.result(), IDOK) << boxes.lastText();
    EXPECT_EQ(Served("corsi/fisica/rivolta.kvx"), "document bytes");
    EXPECT_NE(Served("corsi/fisica/lista.html")
                  .find("<!=rivolta.kvx>\r\n"
                        "<LI><A HREF=\"/corsi/fisica/rivolta.kvx\">\r\n"
                        "La rivolta</A>\r\n<!/"),
              std::string::npos);
    EXPECT_EQ(SessionPassword, "segreto");

    // The advanced part shows what was read and built.
    dialog.BAvanzate->click();
    EXPECT_EQ(dialog.width(), tFrete1::WideWidth);
    EXPECT_NE(dialog.MemoTavoIndx->toPlainText().indexOf("<!=rivolta.kvx>"), -1);
    EXPECT_EQ(dialog.MemoClientIni->toPlainText().split('\n').size(), 3);
    Screenshot(dialog, "Frete1_advanced");
}

TEST_F(PublishDialogs, PublishWithoutRightsShowsTheWarningAndTheAdvancedPart) {
    ProgramSettings.TavoBaseDir2 = "/cgi-bin/nowhere/";
    tFrete1 dialog;
    dialog.show();
    EXPECT_EQ(dialog.CBcorsi->count(), 0);
    EXPECT_TRUE(dialog.LabelWarn->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.LabelSel->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.width(), tFrete1::WideWidth);
}

TEST_F(PublishDialogs, AModifiedDocumentIsSavedBeforePublishingOrNotPublished) {
    bool saved = false;
    boxes.answer(IDNO);
    EXPECT_FALSE(PublishOpenDocument(nullptr, document, true, [&] { return saved = true; }));
    EXPECT_FALSE(saved);
    EXPECT_EQ(boxes.lastText(), "E' necessario salvare il file anche in locale,\rlo faccio?");
    boxes.answer(IDYES);
    EXPECT_FALSE(PublishOpenDocument(nullptr, document, true, [&] { return saved = false; }));
    EXPECT_EQ(boxes.shown.size(), 2u); // the save failed: no dialog, nothing else asked
}

} // namespace
} // namespace tavo
