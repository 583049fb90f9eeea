// Links and object actions in the program as it is wired: clicks on the page follow pages,
// other hypertexts, web pages, mail addresses, files with their program and program
// links; the pop-ups save linked files and pictures and retarget links; the program link
// dialog asks for a missing program and keeps what it cannot show.
#include "PageFixture.h"

#include "app/LinkFollowing.h"
#include "app/ProgramMode.h"
#include "app/TFNewLink.h"
#include "app/Tfprog.h"
#include "document/ProgramSettings.h"
#include "net/forms/TfPrendi.h"
#include "platform/core/ProfileFile.h"

#include "ModalDriver.h"
#include "MouseAtPlace.h"
#include "Screenshots.h"
#include "SharedLighttpd.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <fstream>
#include <memory>
#include <sstream>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

TEST(FollowUrlPlan, EachSchemeGoesWhereItsAddressSays) {
    const struct {
        const char* address;
        bool browse, preview;
        UrlStep step;
        const char* shown;
    } cases[] = {
        {"mailto:anna@example.org", false, true, UrlStep::ShowAddress, "mailto:anna@example.org"},
        {"tavo:altro.kvx 3", false, false, UrlStep::OtherHypertext, "tavo:altro.kvx 3"},
        {"tavo:altro.kvx 3", true, true, UrlStep::Nothing, ""},
        // A bare host gets its "/" and is shown; pages and folders are shown as they are.
        {"http://www.example.org", true, false, UrlStep::WebView, "http://www.example.org/"},
        {"http://h.it/corso/pagina.html", true, false, UrlStep::WebView,
         "http://h.it/corso/pagina.html"},
        {"http://h.it/corso.1999/", true, false, UrlStep::WebView, "http://h.it/corso.1999/"},
        {"http://h.it/archivio.zip", true, false, UrlStep::FetchDialog, "http://h.it/archivio.zip"},
        {"http://h.it/pagina.htm", false, false, UrlStep::FetchDialog, "http://h.it/pagina.htm"},
        {"http://h.it/pagina.htm", true, true, UrlStep::FetchDialog, "http://h.it/pagina.htm"},
        {"file:///tmp/pagina.HTM", false, false, UrlStep::WebView, "file:///tmp/pagina.HTM"},
        {"file:///tmp/nota.txt", false, false, UrlStep::AssociatedProgram, "file:///tmp/nota.txt"},
        {"file:///tmp/pagina.htm", true, true, UrlStep::Nothing, ""},
        {"ftp://h.it/file", true, false, UrlStep::NotUnderstood, "ftp://h.it/file"},
    };
    for (const auto& c : cases) {
        const UrlPlan plan = PlanFollowUrl(c.address, c.browse, c.preview);
        EXPECT_EQ(plan.step, c.step) << c.address << " " << c.browse << c.preview;
        EXPECT_EQ(plan.address, c.shown) << c.address;
    }
    EXPECT_TRUE(HasNoExtension("http://h.it/a.b/"));
    EXPECT_FALSE(HasNoExtension("http://h.it/a/b.c"));
    EXPECT_FALSE(HasNoExtension("senza"));
}

// A folder's address gives its index page, as web servers do.
LighttpdServer::Options FolderIndexes() {
    LighttpdServer::Options options;
    options.extraConfig.push_back("index-file.names = (\"index.htm\")");
    return options;
}

class LinkFollowingTest : public SharedLighttpd<PageTest, FolderIndexes> {
protected:
    void SetUp() override {
        PageTest::SetUp();
        ProgramMode = EditorMode;
        BrowseUrl.clear();
        viewer = MakeRecorder("visore");
        program = MakeRecorder("programma");
        WriteIni("[Opzioni]\r\nLavoroPath=" + work +
                 "\r\nBrowse=1\r\n[Extensions]\r\next1=txt\r\n" +
                 "comm1=Testo\r\npath1=" + viewer.string() + "\r\n");
        fs::create_directories(work);
    }

    // A program that writes its arguments, one a line, beside itself once it has them all.
    fs::path MakeRecorder(const char* name) {
        const fs::path script = dir / name;
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" "
                                 "\"$0.args\"\n";
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }
    // What the recorder was started with; empty when it was not started within `waitMs`.
    static std::string ArgumentsOf(const fs::path& script, int waitMs = 3000) {
        const fs::path args = script.string() + ".args";
        if (!QTest::qWaitFor([&] { return fs::exists(args); }, waitMs)) return "";
        std::stringstream text;
        text << std::ifstream(args).rdbuf();
        fs::remove(args);
        return text.str();
    }

    TfPrinc& Open() {
        TfPrinc& w = Start();
        w.resize(760, 560);
        QTest::qWait(300);
        return w;
    }
    // `markup` shown as page 0, in reader view or in writing.
    void Show(TfPrinc& w, const std::string& markup, bool reader) {
        ObjectStore.Page(0).SetStoredText(markup + '\0');
        if (reader && ProgramMode == EditorMode) w.Modolettore1Click();
        w.ShowPage(0, true, false, true);
        QTest::qWait(150);
        w.activateWindow();
        w.Edit1->setFocus();
    }
    void ClickWord(const char* word, Qt::MouseButton button = Qt::LeftButton) {
        ClickPage(PointOf(IndexOf(word) + 2), button);
    }

    static std::string Tag(uint8_t kind, int32_t index) {
        return MakeObjectTag(MakeObjectRef(kind, uint32_t(index)));
    }
    static int32_t NewPage(const char* title, const std::string& markup) {
        const int32_t page = AllocObjectSlot(testoHtml);
        ObjectStore.Page(page).Status = 0;
        ObjectStore.Page(page).Title.assign(title);
        ObjectStore.Page(page).SetStoredText(markup + '\0');
        return page;
    }
    static int32_t NewUrl(const std::string& address) {
        const int32_t i = AllocObjectSlot(internetLink);
        ObjectStore.Url(i).Status = 0;
        ObjectStore.Url(i).SetAddress(address);
        return i;
    }
    static int32_t NewFileLink(const fs::path& file) {
        const int32_t i = AllocObjectSlot(genLink);
        ObjectStore.GenLink(i).Status = 0;
        ObjectStore.GenLink(i).SetSourcePath(file.string());
        return i;
    }
    static int32_t NewProgram(const std::string& command) {
        const int32_t i = AllocObjectSlot(programma);
        TProgramRecord& r = ObjectStore.Program(i);
        r.Status = 2;
        r.Description.assign("Registra");
        r.CommandLine.assign(command);
        return i;
    }
    fs::path NewFile(const char* name, const char* text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    static std::string ReadFile(const fs::path& file) {
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }
    // A picture object of a small PNG file in the test's folder.
    int32_t NewPicture(const char* name) {
        const fs::path png = dir / name;
        QImage image(24, 16, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(QString::fromStdString(png.string())));
        const int32_t picture = AllocObjectSlot(immagine);
        TImageRecord& img = ObjectStore.Image(picture);
        img.Status = 1;
        img.Alias.assign("Figura");
        img.SetSourcePath(png.string());
        img.Width = 24;
        img.Height = 16;
        return picture;
    }
    // The pop-up of a right click `dx` to the right of character `ch`.
    QMenu* PopupAt(int ch, int dx = 4) {
        ClickPage(PointOf(ch) + QPoint(dx, 0), Qt::RightButton);
        return OpenPopup();
    }
    // The save dialog answered with `target`; its requests are kept.
    void SaveInto(TfPrinc& w, const fs::path& target) {
        w.RunFileDialog = [this, target](const FileDialogRequest& r) {
            requests.push_back(r);
            return std::optional<std::string>(target.string());
        };
    }

    fs::path viewer, program;
    std::vector<FileDialogRequest> requests;
};

// A click in reader view follows each kind of link: a mail address gives its message, a
// file opens in the program of its extension (its name one argument, whatever it holds),
// a program link starts its command with its arguments, a page link jumps and a link into
// another hypertext opens that one on its page.
TEST_F(LinkFollowingTest, AClickInReaderViewFollowsEveryKindOfLink) {
    TfPrinc& w = Open();
    const std::string sample = CopySample();
    const fs::path note = NewFile("nota; $HOME e `spazi`.txt", "testo");
    const int32_t second = NewPage("Seconda", "<B>Seconda pagina</B><BR>");
    const std::string markup =
        Tag(testoHtml, second) + "seconda pagina<%><BR>" +
        Tag(internetLink, NewUrl("mailto:anna@example.org")) + "scrivici<%><BR>" +
        Tag(genLink, NewFileLink(note)) + "il documento<%> " +
        Tag(internetLink, NewUrl("file://" + note.string())) + "il suo indirizzo<%><BR>" +
        Tag(programma, NewProgram("\"" + program.string() + "\" \"primo argomento\" secondo")) +
        "il programma<%><BR>" + Tag(internetLink, NewUrl("tavo:" + sample + " 1")) +
        "l'altro ipertesto<%><BR>";
    Show(w, markup, true);
    ASSERT_EQ(ProgramMode, ReaderView);

    ClickWord("scrivici");
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.lastText(), "Questo link punta a:\rmailto:anna@example.org");
    ClickWord("il documento");
    EXPECT_EQ(ArgumentsOf(viewer), note.string() + "\n");
    ClickWord("il suo indirizzo");
    EXPECT_EQ(ArgumentsOf(viewer), note.string() + "\n");
    ClickWord("il programma");
    EXPECT_EQ(ArgumentsOf(program), "primo argomento\nsecondo\n");

    ClickWord("seconda pagina");
    ASSERT_TRUE(QTest::qWaitFor([&] { return CurrentPage == second; }, 2000));
    Show(w, markup, true);
    // The document built here is not saved: the program asks before dropping it.
    sink.answer(IDYES);
    ClickWord("l'altro ipertesto");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.DocumentPath() == sample; }, 3000))
        << sink.lastText() << " " << w.DocumentPath();
    QTest::qWait(100);
    EXPECT_EQ(CurrentPage, 1);
    EXPECT_NE(Text().find("Un'immagine nel testo"), std::string::npos) << Text();
    ASSERT_EQ(sink.shown.size(), 2u) << sink.lastText();
    EXPECT_EQ(sink.shown[1].text.substr(0, 31), "Devo caricare un altro ipertest");
}

// A linked file whose name starts with '-' reaches its program as a path, never as one of
// the program's options.
TEST_F(LinkFollowingTest, AFileNamedLikeAnOptionReachesItsProgramAsAPath) {
    TfPrinc& w = Open();
    Show(w,
         Tag(internetLink, NewUrl("file://--output=rubato.txt")) + "il primo<%> e " +
             Tag(genLink, NewFileLink("-n.txt")) + "il secondo<%><BR>",
         true);
    ClickWord("il primo");
    EXPECT_EQ(ArgumentsOf(viewer), "./--output=rubato.txt\n");
    ClickWord("il secondo");
    EXPECT_EQ(ArgumentsOf(viewer), "./-n.txt\n");
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

// With web browsing allowed, a link to a page of a web server opens it in the web view, and
// a link of the browsed page leads on; a link to an address with another extension opens
// the fetch dialog on it, whose "Browser" opens it as a folder.
TEST_F(LinkFollowingTest, AnHttpLinkIsBrowsedAndTheBrowsedPagesLinksLeadOn) {
    TfPrinc& w = Open();
    const std::string folder = server->url("/web/corso.1999");
    Show(w,
         "Il " + Tag(internetLink, NewUrl(server->url("/web/corso.1999/index.htm"))) +
             "corso in rete<%> e la sua " + Tag(internetLink, NewUrl(folder)) + "cartella<%><BR>",
         true);
    {
        ModalDriver driver;
        driver.Then([&](QWidget* dialog) {
            auto* fetch = qobject_cast<TfPrendi*>(dialog);
            ASSERT_NE(fetch, nullptr) << dialog->objectName().toStdString();
            EXPECT_EQ(fetch->Efile->text().toStdString(), folder);
            PressToClose(fetch->Button3);
        });
        ClickWord("cartella");
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return ProgramMode == WebBrowsing; }, 3000))
        << sink.lastText();
    QTest::qWait(200);
    EXPECT_EQ(w.Eurl->text().toStdString(), folder + "/");
    EXPECT_EQ(ObjectStore.Page(CurrentPage).Title.str(), "Corso di Storia 1999");
    ClickAt(w.BPrecedModoBrowse);
    ASSERT_EQ(ProgramMode, ReaderView);

    ClickWord("corso in rete");
    ASSERT_TRUE(QTest::qWaitFor([] { return ProgramMode == WebBrowsing; }, 3000));
    QTest::qWait(200);
    EXPECT_EQ(ObjectStore.Page(CurrentPage).Title.str(), "Corso di Storia 1999");
    ClickWord("Programma del corso");
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return ObjectStore.Page(CurrentPage).Title.str() == "Programma"; }, 3000));
    EXPECT_EQ(w.UrlHistory.size(), 2u);
    EXPECT_EQ(w.Eurl->text().toStdString(), server->url("/web/corso.1999/programma.htm"));
    QTest::qWait(100);
    SaveScreenshot(w, "link_followed_in_browsed_page");
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

// A program link whose program is missing asks the reader for its path; what is typed is
// kept for this document in prog.ini and started from then on.
TEST_F(LinkFollowingTest, AMissingProgramIsAskedForAndRememberedForTheDocument) {
    TfPrinc& w = Open();
    const int32_t link = NewProgram("/nonexistent/programma --prova");
    Show(w, "Avvia " + Tag(programma, link) + "il programma<%> ora<BR>", true);
    SaveInto(w, dir / "collegamenti.kvx");
    ASSERT_TRUE(w.Salvacome1Click());
    QTest::qWait(100);
    {
        ModalDriver driver;
        driver.Then([&](QWidget* dialog) {
            auto* form = qobject_cast<Tfprog*>(dialog);
            ASSERT_NE(form, nullptr) << dialog->objectName().toStdString();
            EXPECT_EQ(form->windowTitle(), "Link a programma");
            EXPECT_TRUE(form->Label2->isVisible());
            EXPECT_FALSE(form->Label1->isVisible());
            EXPECT_FALSE(form->Eweb->isVisible());
            EXPECT_EQ(form->Ewin->text().toStdString(), "/nonexistent/programma --prova");
            SaveInto(w, program);
            EXPECT_EQ(ClickAtItsPlace(form->Button2), form->Button2);
            ASSERT_EQ(requests.size(), 2u);
            EXPECT_EQ(requests[1].title, "Cerca file eseguibile da lanciare con il link");
            EXPECT_EQ(requests[1].filter.substr(0, 30), "File eseguibile (*.exe,*.com)|");
            EXPECT_EQ(form->Ewin->text().toStdString(), program.string());
            EXPECT_EQ(ClickAtItsPlace(form->Ewin), form->Ewin);
            QTest::keyClick(form->Ewin, Qt::Key_End);
            QTest::keyClicks(form->Ewin, " --prova");
            SaveScreenshot(*form, "Tfprog_reader");
            PressToClose(form->Bok);
        });
        ClickWord("il programma");
    }
    const std::string typed = program.string() + " --prova";
    EXPECT_EQ(ObjectStore.Program(link).CommandLine.str(), typed);
    EXPECT_EQ(ProfileFile(fs::path(work) / "prog.ini")
                  .ReadString("Programmi", "p" + std::to_string(link) + "collegamenti.kvx", ""),
              typed);
    EXPECT_TRUE(ArgumentsOf(program, 300).empty()) << "the dialog only corrects the command";
    ClickWord("il programma");
    EXPECT_EQ(ArgumentsOf(program), "--prova\n");
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

// A program chosen with Sfoglia from a folder whose name holds a blank is started, not
// split at the blank into a missing program and an argument.
TEST_F(LinkFollowingTest, AProgramChosenInAFolderWithABlankIsStarted) {
    TfPrinc& w = Open();
    fs::create_directories(dir / "I miei programmi");
    const fs::path chosen = MakeRecorder("I miei programmi/registra");
    const int32_t link = NewProgram("");
    Show(w, "Avvia " + Tag(programma, link) + "il programma<%> ora<BR>", true);
    {
        ModalDriver driver;
        driver.Then([&](QWidget* dialog) {
            auto* form = qobject_cast<Tfprog*>(dialog);
            ASSERT_NE(form, nullptr) << dialog->objectName().toStdString();
            SaveInto(w, chosen);
            EXPECT_EQ(ClickAtItsPlace(form->Button2), form->Button2);
            PressToClose(form->Bok);
        });
        ClickWord("il programma");
    }
    {
        ModalDriver noDialog; // the program starts: the dialog does not ask again
        ClickWord("il programma");
    }
    // Started without arguments, the recorder writes one empty line.
    EXPECT_EQ(ArgumentsOf(chosen), "\n") << ObjectStore.Program(link).CommandLine.str();
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

// The program link dialog from the object manager: a new link takes what is typed and
// writes nothing to prog.ini (it has no index yet); an edited one keeps stored fields
// longer than the edits take typing, and its command is remembered for the document.
TEST_F(LinkFollowingTest, TheProgramLinkDialogMakesAndEditsALinkAndKeepsLongFields) {
    TfPrinc& w = OpenFocused(CopySample());
    ClickAt(w.BGestOgg);
    QTest::qWait(50);
    TFNewLink& m = *FNewLink;
    ASSERT_TRUE(m.isVisible());
    m.LTipoOgg->setFocus();
    while (m.LTipoOgg->currentIndex() < programma) QTest::keyClick(m.LTipoOgg, Qt::Key_Down);
    ASSERT_EQ(m.CurrentKind, programma);
    m.Etitolo->setFocus();
    m.Etitolo->selectAll();
    QTest::keyClicks(m.Etitolo, "Calcolatrice");
    {
        ModalDriver driver;
        driver.Then([&](QWidget* dialog) {
            auto* form = qobject_cast<Tfprog*>(dialog);
            ASSERT_NE(form, nullptr) << dialog->objectName().toStdString();
            EXPECT_TRUE(form->Label1->isVisible());
            EXPECT_TRUE(form->LabelWeb->isVisible());
            EXPECT_TRUE(form->Eweb->isVisible());
            EXPECT_FALSE(form->Label2->isVisible());
            EXPECT_EQ(form->Edit1->text(), "Calcolatrice");
            EXPECT_EQ(ClickAtItsPlace(form->Ewin), form->Ewin);
            QTest::keyClicks(form->Ewin, "galculator --precisione 8");
            EXPECT_EQ(ClickAtItsPlace(form->Eweb), form->Eweb);
            QTest::keyClicks(form->Eweb, "http://www.example.org/calcolatrice.html");
            // Typing stops at 79 characters.
            QTest::keyClicks(form->Edit1, QString(90, 'x'));
            EXPECT_EQ(form->Edit1->text().size(), 79);
            form->Edit1->setText("Calcolatrice");
            SaveScreenshot(*form, "Tfprog_editor");
            PressToClose(form->Bok);
        });
        ClickAt(m.BCreaNuovo);
    }
    ASSERT_EQ(ObjectStore.Count(programma), 1);
    const TProgramRecord& made = ObjectStore.Program(0);
    EXPECT_EQ(made.Status, 2);
    EXPECT_EQ(made.Description.str(), "Calcolatrice");
    EXPECT_EQ(made.CommandLine.str(), "galculator --precisione 8");
    EXPECT_EQ(made.WebReference.str(), "http://www.example.org/calcolatrice.html");
    EXPECT_FALSE(fs::exists(fs::path(work) / "prog.ini"));

    const std::string command = "\"/opt/programmi di prova/calcolatrice\" " + std::string(80, 'a');
    const std::string web = "http://www.example.org/" + std::string(200, 'w');
    ObjectStore.Program(0).CommandLine.assign(command);
    ObjectStore.Program(0).WebReference.assign(web);
    {
        ModalDriver driver;
        driver.Then([&](QWidget* dialog) {
            auto* form = qobject_cast<Tfprog*>(dialog);
            ASSERT_NE(form, nullptr);
            PressToClose(form->Bok);
        });
        ClickAt(m.BProprieta);
    }
    EXPECT_EQ(ObjectStore.Program(0).CommandLine.str(), command);
    EXPECT_EQ(ObjectStore.Program(0).WebReference.str(), web);
    EXPECT_EQ(ProfileFile(fs::path(work) / "prog.ini").ReadString("Programmi", "p0sample.kvx", ""),
              command);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

// Retargeting the page link around a picture, reached by following the link to a page that
// is gone, rewrites the link's tag and jumps to the chosen page; the picture's tag stays.
// The picture's pop-up also saves a copy of its file.
TEST_F(LinkFollowingTest, RetargetingAPageLinkAroundAPictureKeepsThePicture) {
    TfPrinc& w = Open();
    const int32_t picture = NewPicture("figura.png");
    const fs::path png = dir / "figura.png";
    const int32_t target = NewPage("Arrivo", "<B>La pagina scelta</B><BR>");
    const std::string pictureTag = Tag(immagine, picture);
    Show(w, "Vai " + Tag(testoHtml, 9) + "alla " + pictureTag + " figura<%> ora<BR>", false);
    ASSERT_EQ(WritingMode, 1);
    const int at = IndexOf(pictureTag.c_str());

    QMenu* menu = PopupAt(at);
    ASSERT_TRUE(menu && menu->objectName() == "PopImmagine");
    SaveInto(w, dir / "copia.png");
    Choose(menu, "SalvaImmagine2");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Scegli dove salvare l'immagine:");
    EXPECT_EQ(requests[0].fileName, "figura.png");
    EXPECT_EQ(ReadFile(dir / "copia.png"), ReadFile(png));

    menu = PopupAt(at);
    ASSERT_TRUE(menu && menu->objectName() == "PopImmagine");
    EXPECT_EQ(Item("SeguiLink1")->text(), "Segui link");
    {
        ModalDriver driver;
        driver.Then([&](QWidget*) {
            EXPECT_EQ(FNewLink->CurrentKind, testoHtml);
            QListWidget* list = FNewLink->LNomeOgg;
            ASSERT_LT(target, list->count());
            ClickItemAtItsPlace(list, list->model()->index(target, 0));
            PressToClose(FNewLink->BInserisci);
        });
        Choose(menu, "SeguiLink1");
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return CurrentPage == target; }, 2000));
    const std::string stored = ObjectStore.Page(0).Markup();
    EXPECT_NE(stored.find("Vai " + Tag(testoHtml, target) + "alla " + pictureTag),
              std::string::npos)
        << stored;
    EXPECT_EQ(w.DocumentModified, 1);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

// The picture's pop-up puts the bitmap shown on the page on the clipboard.
TEST_F(LinkFollowingTest, APicturesPopupCopiesItsBitmapToTheClipboard) {
    TfPrinc& w = Open();
    const std::string pictureTag = Tag(immagine, NewPicture("verde.png"));
    Show(w, "Ecco " + pictureTag + " la figura<BR>", false);
    QGuiApplication::clipboard()->clear();
    // Later tests paste from an empty clipboard.
    const std::unique_ptr<void, void (*)(void*)> emptied(
        &w, [](void*) { QGuiApplication::clipboard()->clear(); });
    QMenu* menu = PopupAt(IndexOf(pictureTag.c_str()));
    ASSERT_TRUE(menu && menu->objectName() == "PopImmagine");
    Choose(menu, "Copiainclipboard1");
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(24, 16));
    EXPECT_EQ(copied.pixelColor(12, 8), QColor(Qt::darkGreen));
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

// A file link's pop-up saves a copy of its file; the program item offers the same save for
// a file whose extension no program is set for.
TEST_F(LinkFollowingTest, AFileLinksPopupSavesItsFile) {
    TfPrinc& w = Open();
    const fs::path data = NewFile("misure.dat", "1 2 3");
    const fs::path note = NewFile("nota.txt", "testo");
    Show(w,
         "Le " + Tag(genLink, NewFileLink(data)) + "misure<%> e la " +
             Tag(genLink, NewFileLink(note)) + "nota<%><BR>",
         false);
    SaveInto(w, dir / "copia.dat");
    for (const char* item : {"SalvaGenLink", "Visualizzalousandoilprogrammaassociato1"}) {
        SCOPED_TRACE(item);
        ClickWord("misure", Qt::RightButton);
        QMenu* menu = OpenPopup();
        ASSERT_TRUE(menu && menu->objectName() == "PopGenLink");
        fs::remove(dir / "copia.dat");
        Choose(menu, item);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].title, "Questo link punta ad un file: scegli dove salvarlo.");
        EXPECT_EQ(requests[0].fileName, "misure.dat");
        EXPECT_EQ(requests[0].filter, "File di formato qualsiasi (*.*)|*.*");
        EXPECT_EQ(ReadFile(dir / "copia.dat"), "1 2 3");
        requests.clear();
    }
    ClickWord("nota", Qt::RightButton);
    QMenu* menu = OpenPopup();
    ASSERT_TRUE(menu && menu->objectName() == "PopGenLink");
    Choose(menu, "Visualizzalousandoilprogrammaassociato1");
    EXPECT_EQ(ArgumentsOf(viewer), note.string() + "\n");
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();

    // A program set for the extension that is not there is named in the message.
    ProgramSettings.Extensions[2] = {"dat", "Misure", "/nonexistent/visore"};
    ClickWord("misure", Qt::RightButton);
    menu = OpenPopup();
    ASSERT_TRUE(menu && menu->objectName() == "PopGenLink");
    Choose(menu, "Visualizzalousandoilprogrammaassociato1");
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(sink.lastText(), "Errore eseguendo: /nonexistent/visore " + data.string());
}

// A program link runs from its pop-up; a picture inside it shows the program link dialog
// first and runs the command on OK, saying so when it cannot; the pop-up's properties
// item edits the link in the same dialog.
TEST_F(LinkFollowingTest, AProgramLinkRunsFromItsPopupAndFromAPictureInsideIt) {
    TfPrinc& w = Open();
    const int32_t link = NewProgram("\"" + program.string() + "\" uno");
    const std::string pictureTag = Tag(immagine, NewPicture("tasto.png"));
    Show(w,
         "Calcola " + Tag(programma, link) + "con il programma<%> o " + Tag(programma, link) +
             pictureTag + "<%> qui<BR>",
         false);
    QMenu* menu = PopupAt(IndexOf("con il programma") + 2, 0);
    ASSERT_TRUE(menu && menu->objectName() == "PopProgramma");
    Choose(menu, "Test1");
    EXPECT_EQ(ArgumentsOf(program), "uno\n");

    const int at = IndexOf(pictureTag.c_str());
    const struct {
        std::string command;
        const char* arguments;
        size_t boxes;
    } runs[] = {{"\"" + program.string() + "\" due", "due\n", 0},
                {"/nonexistent/programma", "", 1}};
    for (const auto& run : runs) {
        ObjectStore.Program(link).CommandLine.assign(run.command);
        menu = PopupAt(at);
        ASSERT_TRUE(menu && menu->objectName() == "PopImmagine");
        EXPECT_EQ(Item("SeguiLink1")->text(), "Lancia programma...");
        {
            ModalDriver driver;
            driver.Then([&](QWidget* dialog) {
                auto* form = qobject_cast<Tfprog*>(dialog);
                ASSERT_NE(form, nullptr) << dialog->objectName().toStdString();
                EXPECT_TRUE(form->Label1->isVisible());
                EXPECT_EQ(form->Ewin->text().toStdString(), run.command);
                PressToClose(form->Bok);
            });
            Choose(menu, "SeguiLink1");
        }
        EXPECT_EQ(ArgumentsOf(program, *run.arguments ? 3000 : 300), run.arguments) << run.command;
        ASSERT_EQ(sink.shown.size(), run.boxes) << sink.lastText();
    }
    EXPECT_EQ(sink.lastText(), "Errore nell'esecuzione");

    sink.shown.clear();
    menu = PopupAt(IndexOf("con il programma") + 2, 0);
    ASSERT_TRUE(menu && menu->objectName() == "PopProgramma");
    {
        ModalDriver driver;
        driver.Then([&](QWidget* dialog) {
            auto* form = qobject_cast<Tfprog*>(dialog);
            ASSERT_NE(form, nullptr);
            form->Ewin->selectAll();
            QTest::keyClicks(form->Ewin, "xcalc");
            PressToClose(form->Bok);
        });
        Choose(menu, "CambiaProgOvunque1");
    }
    EXPECT_EQ(ObjectStore.Program(link).CommandLine.str(), "xcalc");
    EXPECT_EQ(ProfileFile(fs::path(work) / "prog.ini").ReadString("Programmi", "p0", ""), "xcalc");
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

// A link given a target of another kind in the object manager is left as it was, with the
// message that says how objects are replaced.
TEST_F(LinkFollowingTest, ATargetOfAnotherKindIsRefused) {
    TfPrinc& w = Open();
    const std::string markup =
        "In " + Tag(internetLink, NewUrl("http://www.example.org/")) + "rete<%> oggi<BR>";
    Show(w, markup, false);
    QMenu* menu = PopupAt(IndexOf("rete") + 2, 0);
    ASSERT_TRUE(menu && menu->objectName() == "PopInternetLink");
    {
        ModalDriver driver;
        driver.Then([&](QWidget*) {
            TFNewLink& m = *FNewLink;
            EXPECT_EQ(m.CurrentKind, internetLink);
            m.LTipoOgg->setFocus();
            while (m.LTipoOgg->currentIndex() > testoHtml) QTest::keyClick(m.LTipoOgg, Qt::Key_Up);
            ASSERT_EQ(m.CurrentKind, testoHtml);
            ClickItemAtItsPlace(m.LNomeOgg, m.LNomeOgg->model()->index(0, 0));
            PressToClose(m.BInserisci);
        });
        Choose(menu, "SostLink1");
    }
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.lastText().substr(0, 42), "Per sostituire questo oggetto con un altro");
    EXPECT_NE(Text().find("In " + Tag(internetLink, 0) + "rete<%>"), std::string::npos) << Text();
}

} // namespace
} // namespace tavo::test
