// The publish, delete and fetch dialogs end to end: real forms, lighttpd and the test script.
#include "net/CourseIndex.h"
#include "net/forms/TFprendiIp.h"
#include "net/forms/TfCancella.h"
#include "net/forms/TfPrendi.h"
#include "net/forms/TfStoDial.h"
#include "net/forms/tFrete1.h"

#include "document/DocumentHeader.h"
#include "document/ProgramSettings.h"
#include "platform/Text.h"

#include "LighttpdServer.h"
#include "Loopback.h"
#include "MouseAtPlace.h"
#include "ScriptedMessageSink.h"
#include "ScriptedUploadScript.h"
#include "TempDir.h"
#include "platform/QtMessageSink.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>

namespace tavo {
namespace {

using namespace tavo::test;
namespace fs = std::filesystem;

// A user with six courses, for a course list worth looking at.
LighttpdServer::Options ManyCourses() {
    LighttpdServer::Options options = LighttpdServer::FreshFiles();
    options.cgiEnvironment.push_back(
        {"TAVOUP_DATA", std::string(TAVO_TESTS_DIR) + "/server/tavoup-many-courses"});
    return options;
}

void SaveScreenshot(const QImage& image, const char* name) {
    fs::path dir = fs::path(TAVO_BINARY_DIR) / "screenshots";
    fs::create_directories(dir);
    EXPECT_TRUE(image.save(QString::fromStdString((dir / (std::string(name) + ".png")).string())))
        << name;
}

void Screenshot(QWidget& widget, const char* name) {
    SaveScreenshot(widget.grab().toImage(), name);
}

// The settings of user ann publishing from `temp` to the server on `port`; the document to
// publish, written there.
std::string PublishFrom(const TempDir& temp, uint16_t port) {
    ProgramSettings.Server = "127.0.0.1";
    ProgramSettings.Porta = port;
    ProgramSettings.Utente = "ann";
    ProgramSettings.TavoBaseDir = "/tavo/";
    ProgramSettings.TavoBaseDir2 = "/cgi-bin/cgi-tavo/";
    ProgramSettings.LavoroPath = temp.path().string() + "/";
    SessionPassword.clear();
    std::string document = (temp / "Rivolta.kvx").string();
    std::ofstream(document, std::ios::binary) << "document bytes";
    DocHeader.Title.assign("La rivolta");
    return document;
}

class PublishDialogs : public ::testing::Test {
protected:
    explicit PublishDialogs(const LighttpdServer::Options& options = LighttpdServer::FreshFiles())
        : server(options) {
        document = PublishFrom(temp, server.port());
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

// The document's upload refused by the server: the box, a real one, tells what the server
// answered, the dialog stays open, and the course index never lists the missing document.
TEST(PublishDialogAgainstAFailingScript, ARefusedDocumentShowsTheServersAnswer) {
    ScriptedServer server(
        UploadScriptFailing("actn=PUT\r\nrivolta.kvx\r\n",
                            "HTTP/1.0 500 Internal Server Error\r\n\r\nN disco pieno\r\n"));
    TempDir temp;
    const TProgramSettings saved = ProgramSettings;
    const std::string document = PublishFrom(temp, server.port());
    TfStoDial dial;
    tFrete1 dialog;
    dialog.SetDocumentPath(document);
    dialog.show();
    ASSERT_EQ(dialog.CBcorsi->count(), 1);
    dialog.Epass->setText("segreto");

    QtMessageSink realBoxes;
    QStringList shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shown << box->text();
        QImage shot = dialog.grab().toImage();
        QImage boxShot = box->grab().toImage();
        QImage image(shot.width(), std::max(shot.height(), boxShot.height() + 40),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.drawImage(0, 0, shot);
            painter.drawImage((shot.width() - boxShot.width()) / 2, 40, boxShot);
        }
        SaveScreenshot(image, "Frete1_refused_document");
        box->accept();
    });
    watch.start(20);
    ClickAtItsPlace(dialog.BChiudi);
    watch.stop();
    EXPECT_EQ(shown, QStringList{"HTTP/1.0 500 Internal Server Error\nN disco pieno"});
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    EXPECT_FALSE(IndexSentIn(server.requests()));
    ProgramSettings = saved;
    SessionPassword.clear();
}

class PublishDialogsManyCourses : public PublishDialogs {
protected:
    PublishDialogsManyCourses() : PublishDialogs(ManyCourses()) {}
};

TEST_F(PublishDialogsManyCourses, TheCourseListOpened) {
    tFrete1 dialog;
    dialog.SetDocumentPath(document);
    dialog.show();
    ASSERT_EQ(dialog.CBcorsi->count(), 6) << boxes.lastText();
    EXPECT_EQ(FromQString(dialog.CBcorsi->itemText(5)), "   Storia della musica");
    dialog.CBcorsi->showPopup();
    QWidget* popup = dialog.CBcorsi->view()->window();
    ASSERT_TRUE(popup->isVisible());
    // The list is a window of its own: it is drawn over the dialog where it stands.
    QImage shot = dialog.grab().toImage();
    QPoint at = popup->mapToGlobal(QPoint()) - dialog.mapToGlobal(QPoint());
    QRect whole = QRect(QPoint(), shot.size()).united(QRect(at, popup->size()));
    QImage image(whole.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.drawImage(-whole.topLeft(), shot);
        painter.drawImage(at - whole.topLeft(), popup->grab().toImage());
    }
    SaveScreenshot(image, "Frete1_course_list");
    dialog.CBcorsi->hidePopup();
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

TEST_F(PublishDialogs, DeleteAndFetchWithoutRightsSayTheUserListIsMissing) {
    ProgramSettings.TavoBaseDir2 = "/cgi-bin/nowhere/";
    const char* missing = "Non riesco a rintracciare la lista utenti sul server.";
    {
        TfCancella dialog;
        dialog.show();
        EXPECT_EQ(dialog.CBcorsi->count(), 0);
        EXPECT_EQ(boxes.lastText(), missing);
    }
    boxes.shown.clear();
    TFprendiIp dialog;
    dialog.show();
    EXPECT_EQ(dialog.CBcorsi->count(), 0);
    EXPECT_EQ(dialog.Ltavo->count(), 0);
    EXPECT_EQ(boxes.lastText(), missing);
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

std::vector<std::string> Items(QListWidget* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(FromQString(list->item(i)->text()));
    return items;
}

TEST_F(PublishDialogs, DeleteRemovesTheEntryAndTheFile) {
    server.AddFile("corsi/storia/rivoluzione.kvx", "published");
    TfCancella dialog;
    dialog.show();
    ASSERT_EQ(dialog.CBcorsi->count(), 2);
    EXPECT_EQ(Items(dialog.Ltavo), (std::vector<std::string>{"programma.kvx", "rivoluzione.kvx"}));
    dialog.Ltavo->setCurrentRow(1);

    dialog.BCancLocKey->click();
    EXPECT_EQ(boxes.lastText(), "Introdurre la password!");
    dialog.Epass->setText("segreto");
    Screenshot(dialog, "fCancella");
    boxes.answer(IDYES);
    dialog.BCancLocKey->click();
    EXPECT_EQ(boxes.lastText(), "Sei sicuro?\rNon sar\xE0 possibile annullare.");
    EXPECT_FALSE(fs::exists(server.documentRoot() / "corsi/storia/rivoluzione.kvx"));
    EXPECT_EQ(Served("corsi/storia/lista.html").find("rivoluzione"), std::string::npos);
    EXPECT_NE(Served("corsi/storia/lista.html").find("<!=programma.kvx>"), std::string::npos);
    EXPECT_EQ(Items(dialog.Ltavo), std::vector<std::string>{"programma.kvx"});

    // A course without an index says so.
    dialog.CBcorsi->setCurrentIndex(1);
    dialog.CBcorsiChange();
    EXPECT_EQ(boxes.lastText(), "Non trovo ipertesti disponibili per questo corso/argomento.");
    EXPECT_EQ(dialog.Ltavo->count(), 0);
}

TEST_F(PublishDialogs, FetchAHypertextIntoAFolderButNotAWorkFolder) {
    server.AddFile("corsi/storia/rivoluzione.kvx", std::string("KVX\0bytes", 9));
    // An index whose names try to leave the folder: they become one plain name.
    server.AddFile("corsi/fisica/lista.html", "<!=../../evil.kvx>\r\nx\r\n<!/>\r\n");
    server.AddFile("corsi/fisica/evil.kvx", "reduced");
    fs::create_directories(temp / "dest" / "0A1B2C3D");
    TFprendiIp dialog;
    dialog.show();
    EXPECT_EQ(Items(dialog.Ltavo), (std::vector<std::string>{"programma.kvx", "rivoluzione.kvx"}));
    dialog.Ltavo->setCurrentRow(1);
    dialog.LtavoClick();
    EXPECT_EQ(FromQString(dialog.Edit1->text()), "rivoluzione.kvx");

    dialog.folders.SetFolder((temp / "dest" / "0A1B2C3D").string());
    dialog.BOk->click();
    EXPECT_EQ(boxes.lastText(),
              "Non \xE8 possibile scaricare l'ipertesto in questa directory temporanea!");
    EXPECT_FALSE(fs::exists(temp / "dest" / "0A1B2C3D" / "rivoluzione.kvx"));

    dialog.folders.SetFolder((temp / "dest").string());
    Screenshot(dialog, "FprendiIp");
    dialog.BOk->click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(FileBytes(temp / "dest" / "rivoluzione.kvx"), std::string("KVX\0bytes", 9));
    EXPECT_EQ(dialog.Destination(), (temp / "dest" / "rivoluzione.kvx").string());

    TFprendiIp other;
    other.show();
    other.CBcorsi->setCurrentIndex(1);
    other.CBcorsiChange();
    EXPECT_EQ(Items(other.Ltavo), std::vector<std::string>{"../../evil.kvx"});
    other.Ltavo->setCurrentRow(0);
    other.LtavoClick();
    other.folders.SetFolder((temp / "dest" / "0A1B2C3D").string());
    other.folders.SetFolder((temp / "dest").string());
    std::string opened;
    other.OpenHypertext = [&](const std::string& path) { opened = path; };
    // Asked to save first, and the save does not happen: nothing is fetched or opened.
    other.SaveOpenDocument = [] { return false; };
    boxes.answer(IDYES);
    other.BEdita->click();
    EXPECT_FALSE(fs::exists(temp / "dest" / "evil.kvx"));
    EXPECT_EQ(opened, "");
    boxes.answer(IDNO);
    other.BEdita->click();
    EXPECT_EQ(FileBytes(temp / "dest" / "evil.kvx"), "reduced");
    EXPECT_EQ(opened, (temp / "dest" / "evil.kvx").string());
    EXPECT_FALSE(fs::exists(temp / "evil.kvx"));
}

TEST_F(PublishDialogs, FetchAnyFileByItsAddress) {
    fs::create_directories(temp / "files");
    fs::create_directories(temp / "refused");
    TfPrendi dialog;
    dialog.SetInitialUrl("http://127.0.0.1:" + std::to_string(server.port()) + "/tavo/client.ini");
    dialog.show();
    EXPECT_EQ(FromQString(dialog.EServer->text()), "127.0.0.1");
    EXPECT_EQ(FromQString(dialog.Eporta->text()), std::to_string(server.port()));
    EXPECT_EQ(FromQString(dialog.Erete->text()), "/tavo/client.ini");
    EXPECT_EQ(FromQString(dialog.Edit1->text()), "client.ini");
    dialog.folders.SetFolder((temp / "files").string());
    Screenshot(dialog, "fPrendi");
    dialog.BOk->click();
    EXPECT_EQ(dialog.result(), IDCANCEL);
    EXPECT_EQ(FileBytes(temp / "files" / "client.ini"), Served("tavo/client.ini"));

    // A name that is no file name is refused, and nothing is fetched.
    for (const char* name : {"", ".", ".."}) {
        SCOPED_TRACE(name);
        boxes.shown.clear();
        TfPrendi refused;
        refused.SetInitialUrl(server.url("/tavo/client.ini"));
        refused.show();
        refused.Edit1->setText(name);
        refused.folders.SetFolder((temp / "refused").string());
        refused.BOk->click();
        EXPECT_EQ(boxes.lastText(), "Occorre un nome per il file da salvare");
        EXPECT_TRUE(refused.BOk->isEnabled());
        EXPECT_EQ(refused.result(), 0); // still open
    }
    EXPECT_TRUE(fs::is_empty(temp / "refused"));

    // A port of letters is port 80.
    TfPrendi letters;
    letters.show();
    letters.EServer->setText("127.0.0.1");
    letters.Eporta->setText("abc");
    letters.Edit1->setText("x.txt");
    letters.BOk->click();
    EXPECT_EQ(FromQString(letters.Eporta->text()), "80");
    EXPECT_EQ(dial.DialoguePort(), 80);
}

} // namespace
} // namespace tavo
