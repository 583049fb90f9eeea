// The installer as the program wires it: the wizard's pages and their moves, its presets,
// the disk prompt and the boxes, installs from disks and from lighttpd through the real
// server dialogue, and the installed programs started from the last page.
#include "installer/forms/InstallerProgram.h"
#include "installer/forms/TFinst.h"
#include "installer/forms/TfDisk.h"
#include "installer/forms/Tfmsg.h"
#include "platform/DirectoryList.h"

#include "document/Messages.h"
#include "document/ProgramSettings.h"
#include "installer/DesktopEntries.h"
#include "net/forms/TfStoDial.h"
#include "platform/Text.h"
#include "platform/core/ProfileFile.h"
#include "platform/core/WindowsDir.h"

#include "InstallEnvironment.h"
#include "LighttpdServer.h"
#include "Loopback.h"
#include "ModalDriver.h"
#include "ScriptedMessageSink.h"
#include "Tools.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

namespace tavo {
namespace {

using namespace tavo::test;
namespace fs = std::filesystem;

// An existing file is replaced, which tests rely on when they write a new setup.lst for each case.
// Binary mode keeps CR LF and single high bytes as given.
void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Draws the widget into a picture under the build folder. A picture that can't be saved fails the
// test but does not stop it.
void Screenshot(QWidget* w, const std::string& name) {
    fs::path dir = fs::path(TAVO_BINARY_DIR) / "screenshots";
    fs::create_directories(dir);
    EXPECT_TRUE(w->grab().save(QString::fromStdString((dir / (name + ".png")).string()))) << name;
    // On a real X server, also what the server shows of the window.
    if (QGuiApplication::platformName() == "xcb" && w->isWindow()) {
        // Pending paint events are handled first, or the server could still show an older state.
        // Only top-level windows get here, because x() and y() of a child are relative to its
        // parent and not to the screen.
        QCoreApplication::processEvents();
        QPixmap shown = w->screen()->grabWindow(0, w->x(), w->y(), w->width(), w->height());
        EXPECT_TRUE(shown.save(QString::fromStdString((dir / (name + "_xvfb.png")).string())));
    }
}

// Replaces an edit's text as a user does: all selected, then typed.
void TypeInto(QWidget* edit, const std::string& text) {
    // The click gives the edit the focus; Ctrl+A then selects the old text, so the first typed
    // character replaces it. This serves spin boxes as well as line edits.
    ClickAt(edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, ToQString(text));
}

// Waits, running the event loop, until `done` or the time is up.
bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The condition is tested before the deadline, so one that already holds returns true without
    // running any event. It is called again on each round and should be quick and free of side
    // effects.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending; the pause keeps the loop from
        // spinning and leaves time to other processes the test waits for.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class Wizard : public ::testing::Test {
protected:
    // The folder names end in a slash because the tests append file names to them. Only the source
    // folder is made here; the work folder is left for the installer, or for the test, to create.
    Wizard() {
        source = (env.root / "disk1").string() + "/";
        lavoro = (env.root / "kvx").string() + "/";
        fs::create_directories(source);
    }
    ~Wizard() override {
        // Tests that loop over cases destroy the forms themselves, hence the check. This body runs
        // before the members are destroyed, so the forms go while the environment and the driver
        // still exist.
        if (fInst) DestroyInstallerForms();
    }

    // The forms as the program makes them, the wizard shown from `from`.
    TFinst& Start(const std::string& from) {
        // The files a test wants the wizard to find, such as setup.lst or tavoedit.ini, must be
        // written before this call, as the presets and the first page depend on them.
        CreateInstallerForms(ToQString(from));
        fInst->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fInst));
        return *fInst;
    }
    TFinst& Start() { return Start(source); }

    // From the welcome page to the destination page by the disk route.
    void ToDestination(TFinst& w) {
        // The pages go 0, 1, 3, 4: on the disk route SpeedButton3 skips page 2, the server page. A
        // failed ASSERT in here returns only from this helper, and the calling test goes on.
        ClickAt(w.BAvanti);
        ClickAt(w.SpeedButton3);
        ClickAt(w.SpeedButton8);
        ASSERT_EQ(w.CurrentPage(), 4);
    }

    // Declared first, so it is built before the constructor body uses env.root and is destroyed
    // after the other members.
    InstallEnvironment env;
    ScriptedMessageSink boxes; // the server dialogue's own boxes
    ModalDriver driver;
    std::string source, lavoro;
};

TEST_F(Wizard, PagesMoveAsTheirButtonsSay) {
    TFinst& w = Start();
    EXPECT_EQ(FromQString(w.windowTitle()), "TAVOtool: installazione di TAVOedit");
    EXPECT_EQ(w.size(), QSize(TFinst::ClientWidth, TFinst::ClientHeight));
    EXPECT_EQ(w.CurrentPage(), 0);
    Screenshot(&w, "setup_page0_welcome");
    // Each row is a button, the page expected after it and whether page 4 would show its CD-ROM
    // panel. The panel follows the move off page 1, not the radio button: after RGinstInternet it
    // is still there until SpeedButton3 is pressed, and after RGinstDisk it stays away until the
    // next SpeedButton3. SpeedButton7 goes back from page 3 to 2 on the internet route and to 1 on
    // the disk route.
    struct Move {
        QWidget* press;
        int page;
        bool cdromPanel;
    } moves[] = {
        {w.BAvanti, 1, true},        {w.SpeedButton2, 0, true},  {w.BAvanti, 1, true},
        {w.RGinstInternet, 1, true}, {w.SpeedButton3, 2, false}, {w.SpeedButton6, 3, false},
        {w.SpeedButton7, 2, false},  {w.SpeedButton6, 3, false}, {w.SpeedButton8, 4, false},
        {w.SpeedButton9, 3, false},  {w.SpeedButton7, 2, false}, {w.SpeedButton5, 1, false},
        {w.RGinstDisk, 1, false},    {w.SpeedButton3, 3, true},  {w.SpeedButton7, 1, true},
        {w.SpeedButton3, 3, true},   {w.SpeedButton8, 4, true},  {w.SpeedButton9, 3, true},
    };
    // Indexed by page number. Page 0 has no name here because its picture was taken above, and the
    // condition in the loop leaves it out.
    const char* shots[] = {nullptr, "setup_page1_source", "setup_page2_internet",
                           "setup_page3_upload", "setup_page4_destination"};
    std::set<int> taken;
    int step = 0;
    for (const Move& m : moves) {
        // A failure names the row, counted from 0.
        SCOPED_TRACE(step++);
        ClickAt(m.press);
        EXPECT_EQ(w.CurrentPage(), m.page);
        // isVisibleTo asks whether the panel would show if page 4 did, so the check also works
        // while another page is current.
        EXPECT_EQ(w.PCdrom->isVisibleTo(w.Pages[4]), m.cdromPanel);
        // Page 4 as the disk route shows it, with the CD-ROM panel.
        bool last = m.page == 4 && m.cdromPanel;
        // The insert comes last so that it runs only when a picture is due. Row 8 reaches page 4
        // without the panel and must not mark it as taken; row 16 brings the panel and gets the
        // picture.
        if (m.page > 0 && m.page < 5 && (m.page != 4 || last) && taken.insert(m.page).second)
            Screenshot(&w, shots[m.page]);
    }
    // Moving between pages opens no box.
    EXPECT_TRUE(driver.seen.empty());
}

TEST_F(Wizard, PresetsFromTheInstallListAndTheEditorSettings) {
    // The list is found under its upper-case name here and under the lower-case one in other
    // tests.
    Write(fs::path(source) / "SETUP.LST",
          "[NetworkInstallPath]\r\nServer=inst.example\r\nPath=/corsi/install\r\nPort=8080\r\n"
          "[Rete]\r\nServer=up.example\r\nPorta=8081\r\nTavoBaseDir=/base/\r\n");
    // The work folder must exist, or the wizard offers the default folder in place of the one in
    // tavoedit.ini.
    fs::create_directories(lavoro);
    Write(env.windir() / "tavoedit.ini",
          "[Opzioni]\r\nLavoroPath=" + lavoro + "\r\n[Rete]\r\nUtente=anna\r\n");
    TFinst& w = Start();
    EXPECT_EQ(FromQString(w.EInstServer->text()), "inst.example");
    EXPECT_EQ(FromQString(w.EInstPath->text()), "/corsi/install");
    EXPECT_EQ(w.SEInstPorta->value(), 8080);
    // Both files have a [Rete] section and both count: the server, port and base come from the
    // install list, the user from the editor's settings.
    EXPECT_EQ(FromQString(w.Eserver->text()), "up.example");
    EXPECT_EQ(w.SEPorta->value(), 8081);
    EXPECT_EQ(FromQString(w.ETavoBase->text()), "/base/");
    // Neither file sets this one, so it shows the wizard's own default.
    EXPECT_EQ(FromQString(w.Etavobase2->text()), "/cgi-bin/cgi-tavo/");
    EXPECT_EQ(FromQString(w.EUtente->text()), "anna");
    EXPECT_EQ(FromQString(w.Elavoro->text()), lavoro);
    EXPECT_FALSE(w.CBcdrom->isEnabled()); // a folder of this disk, no CD-ROM
    EXPECT_FALSE(w.CustomInstall);

    // Choosing a folder in the list puts it into the edit.
    fs::create_directories(fs::path(lavoro) / "altro");
    ToDestination(w);
    // Set after the sub-folder was made, so that the list has it to show.
    w.DirectoryListBox2->SetDirectory(ToQString(lavoro));
    // count() is read again on each pass, so the loop stays within bounds even if the activation
    // refills the list. The text is trimmed before the comparison, so blanks around a name do not
    // matter.
    for (int i = 0; i < w.DirectoryListBox2->count(); ++i)
        if (w.DirectoryListBox2->item(i)->text().trimmed() == "altro")
            emit w.DirectoryListBox2->itemActivated(w.DirectoryListBox2->item(i));
    EXPECT_EQ(FromQString(w.Elavoro->text()), lavoro + "altro/");
}

TEST_F(Wizard, AWorkFolderNotYetMadeOffersTheDefaultOne) {
    // The folder "nuova" is never created, and that alone makes the wizard drop the saved path.
    Write(env.windir() / "tavoedit.ini", "[Opzioni]\r\nLavoroPath=" + lavoro + "nuova/\r\n");
    TFinst& w = Start();
    EXPECT_EQ(FromQString(w.Elavoro->text()), DefaultLavoroPath());
}

TEST_F(Wizard, TheCdromTickFollowsTheSourceDrive) {
    // Of the three drive letters only D: enables the tick; the hard disk C: and the floppy a:,
    // given in lower case, do not.
    struct Case {
        const char* source;
        bool enabled;
    } cases[] = {{"C:\\SETUP\\", false}, {"a:\\", false}, {"D:\\", true}};
    for (const Case& c : cases) {
        // The source is given when the forms are made, so each case needs a new set. The reference
        // is good only until the forms are destroyed at the end of the round.
        TFinst& w = Start(c.source);
        EXPECT_EQ(w.CBcdrom->isEnabled(), c.enabled) << c.source;
        DestroyInstallerForms();
    }
}

TEST_F(Wizard, ACustomInstallStartsOnItsOwnPage) {
    // Two hypertexts with a CONTENTS file, then one without: the first case checks the plural
    // label and the file's text, the second the singular label and the message for a missing file.
    struct Case {
        int hypertexts;
        bool contents;
    } cases[] = {{2, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hypertexts);
        Write(fs::path(source) / "setup.lst", "[Configurazione]\r\nLettore=1\r\nNumeroIpertesti=" +
                                                  std::to_string(c.hypertexts) + "\r\n");
        // The first case leaves its CONTENTS behind, and the second would find it. Removing a file
        // that isn't there is no error, so the first round passes as well.
        fs::remove(fs::path(source) / "CONTENTS");
        if (c.contents)
            Write(fs::path(source) / "CONTENTS", "Corso di storia\r\nLe fonti \xE8 il primo.\r\n");
        TFinst& w = Start();
        EXPECT_TRUE(w.CustomInstall);
        EXPECT_EQ(w.CurrentPage(), 5);
        EXPECT_EQ(FromQString(w.windowTitle()), "Installazione custom ipertesti");
        EXPECT_EQ(w.LPlurale->isVisibleTo(w.Pages[5]), c.hypertexts != 1);
        EXPECT_EQ(w.LSingolare->isVisibleTo(w.Pages[5]), c.hypertexts == 1);
        // The CR LF pairs of the file come back as single line feeds, and the byte E8 survives the
        // way to Unicode and back.
        EXPECT_EQ(FromQString(w.Memo2->toPlainText()),
                  c.contents ? "Corso di storia\nLe fonti \xE8 il primo.\n"
                             : "Non riesco a trovare il file CONTENTS, che\ncontiene le "
                               "informazioni sugli ipertesti da installare.");
        if (c.contents) Screenshot(&w, "setup_page5_custom");
        // A custom install goes from page 5 straight to page 4, and SpeedButton9 leads back to 5,
        // where the ordinary routes go back to 3.
        ClickAt(w.SpeedButton12);
        EXPECT_EQ(w.CurrentPage(), 4);
        ClickAt(w.SpeedButton9);
        EXPECT_EQ(w.CurrentPage(), 5);
        DestroyInstallerForms();
    }
}

TEST_F(Wizard, ClosingBeforeTheInstallationAsksFirst) {
    TFinst& w = Start();
    // The answer is queued before the click, because the box runs modally and the test can't act
    // on it from outside.
    driver.Then([](QWidget* box) { ClickAt(BoxButton(box, "No")); });
    ClickAt(w.Bannulla[0]);
    // The question may come up only once the event loop runs, so the test waits for it and does
    // not check straight after the click.
    EXPECT_TRUE(WaitFor([&] { return driver.seen.size() == 1; }));
    EXPECT_TRUE(w.isVisible());
    driver.Then([](QWidget* box) {
        Screenshot(box, "setup_close_question");
        ClickAt(BoxButton(box, "S\xEC"));
    });
    // Each page has its own cancel button. The wizard must be on page 1 before Bannulla[1] can be
    // clicked, which also shows that it still works after a "No".
    ClickAt(w.BAvanti);
    ClickAt(w.Bannulla[1]);
    EXPECT_TRUE(WaitFor([&] { return !w.isVisible(); }));
    EXPECT_EQ(driver.seen, (std::vector<std::string>{
                               "AskInstallYesNo: Con questa scelta interrompi l'installazione\n"
                               "Sei sicuro?",
                               "AskInstallYesNo: Con questa scelta interrompi l'installazione\n"
                               "Sei sicuro?"}));
}

TEST_F(Wizard, AMissingInstallListIsShownAndTheDestinationPageStays) {
    // The source folder is empty, so there is no install list to find.
    TFinst& w = Start();
    ToDestination(w);
    TypeInto(w.Elavoro, lavoro);
    driver.Then([](QWidget* box) {
        Screenshot(box, "setup_info_box");
        ClickAt(box->findChild<QPushButton*>("Button1"));
    });
    ClickAt(w.BOk);
    // Checked without waiting: the click on BOk runs the installation attempt and its box to the
    // end before it returns.
    EXPECT_EQ(driver.seen, (std::vector<std::string>{
                               "fmsg: Non trovo la lista dei files da installare, SETUP.LST\n"
                               "Controlla di non avere scelto per sbaglio l'installazione da\n"
                               "disco mentre volevi fare quella da rete."}));
    EXPECT_EQ(w.CurrentPage(), 4);
    // The wizard is as it was before the attempt, so the user can correct the choice and try
    // again.
    EXPECT_FALSE(w.MayClose);
    EXPECT_FALSE(w.Gauge1->isVisible());
}

TEST_F(Wizard, AnEditorFromTwoDisksAndItsLaunch) {
    // The editor on the disk is a stand-in that notes how it was started.
    const fs::path marker = env.root / "started.txt";
    // The script writes its own path and its arguments to the marker, which shows both what was
    // started and with which parameters.
    const std::string editor = "#!/bin/sh\necho \"$0 $*\" > '" + marker.string() + "'\n";
    const fs::path disk2 = env.root / "disk2";
    // Each section lists the files of one disk. The second disk holds GUIDA.KVX while the list
    // says guida.kvx, so the search must not depend on case.
    Write(fs::path(source) / "setup.lst",
          "[Disco1]\r\nfile0=tavoedit\r\n[Disco2]\r\nfile0=guida.kvx\r\n");
    // The disk files are compressed; the checks below compare the installed ones with the plain
    // contents.
    ASSERT_TRUE(WriteCompressed(fs::path(source) / "tavoedit", editor));
    ASSERT_TRUE(WriteCompressed(disk2 / "GUIDA.KVX", std::string(30000, 'g')));

    TFinst& w = Start();
    ToDestination(w);
    TypeInto(w.Elavoro, lavoro);
    // Runs inside the click on BOk below, while the installer waits for disk 2. The captured
    // locals are still alive then.
    driver.Then([&](QWidget* prompt) {
        auto* disk = static_cast<TfDisk*>(prompt);
        EXPECT_EQ(disk->width(), TfDisk::NarrowWidth);
        EXPECT_FALSE(disk->DirectoryListBox1->isVisible());
        Screenshot(disk, "setup_disk_prompt");
        // The prompt opens narrow with its folder list hidden; Button2 widens it and shows the
        // list, set to the source folder.
        ClickAt(disk->Button2);
        EXPECT_EQ(disk->width(), TfDisk::WideWidth);
        EXPECT_TRUE(disk->DirectoryListBox1->isVisible());
        EXPECT_EQ(FromQString(disk->DirectoryListBox1->Directory()) + "/", source);
        Screenshot(disk, "setup_disk_prompt_browsing");
        // Typed without a slash at the end, which the installer has to supply before it adds file
        // names.
        TypeInto(disk->Edit1, disk2.string());
        ClickAt(disk->Button1);
    });
    ClickAt(w.BOk);
    // The literal is split after \xB0 because a hex escape takes every hex digit that follows:
    // "\xB02" would be one character out of range.
    ASSERT_EQ(driver.seen, (std::vector<std::string>{"fDisk: Inserisci il disco n\xB0"
                                                     "2 oppure il corrispondente path."}));
    // Page 7 is the last page after an editor install; a custom install ends on page 6.
    ASSERT_EQ(w.CurrentPage(), 7);
    EXPECT_TRUE(w.InstallDone);
    EXPECT_TRUE(w.MayClose);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt hides a shown window when its flags change, until it is shown again. With the stay-on-top
    // flag now set, the test waits for the window anew before taking the picture.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    Screenshot(&w, "setup_page7_done_editor");
    // Shown again, the window stays on its done page.
    w.hide();
    w.show();
    EXPECT_EQ(w.CurrentPage(), 7);
    EXPECT_EQ(FileBytes(fs::path(lavoro) / "TAVOEDIT"), editor);
    // The reader tavord has the same bytes as the editor, though the list names only tavoedit.
    EXPECT_EQ(FileBytes(fs::path(lavoro) / "tavord"), editor);
    EXPECT_EQ(FileBytes(fs::path(lavoro) / "GUIDA.KVX"), std::string(30000, 'g'));
    EXPECT_EQ(w.Launch.Text(), lavoro + "TAVOEDIT");
    EXPECT_EQ(FromQString(w.SpeedButton10->toolTip()), lavoro + "TAVOEDIT");
    EXPECT_EQ(ProfileFile(WindowsFile("tavoedit.ini")).ReadString("Opzioni", "LavoroPath", "?"),
              lavoro);
    EXPECT_TRUE(fs::exists(env.dataHome() / "applications" / "tavo-TAVO-TAVO.desktop"));

    ClickAt(w.SpeedButton10); // "&Lancia TAVOedit"
    // The shell creates the marker before echo writes to it, so the file must also be non-empty
    // before it is read.
    EXPECT_TRUE(WaitFor([&] { return fs::exists(marker) && fs::file_size(marker) > 0; }));
    // With no arguments "$*" is empty, which leaves the blank before the line feed: the editor is
    // started with its path alone.
    EXPECT_EQ(FileBytes(marker), lavoro + "TAVOEDIT \n");
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Wizard, TheBusyCursorTurnsWhileAFileIsExpanded) {
    TFinst& w = Start();
    w.SetBusy(true);
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 500);
    ASSERT_TRUE(QApplication::overrideCursor());
    const QPixmap first = QApplication::overrideCursor()->pixmap();
    std::vector<int> frames;
    for (int i = 0; i < 10; ++i) {
        // The ticks are made by hand, which avoids waiting 500 ms for each. No event loop runs in
        // between, so the real timer can't add a tick of its own.
        w.Timer1Timer();
        frames.push_back(w.CursorFrame);
    }
    // The frames run from 1 to 10 and wrap to 1. The first tick gives 2, the tenth is back at 1.
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 1}));
    // After ten ticks the cursor is at the starting frame again and would equal the first picture.
    // One more tick brings frame 2, which must differ.
    w.Timer1Timer();
    EXPECT_NE(QApplication::overrideCursor()->pixmap().toImage(), first.toImage());
    w.SetBusy(false);
    EXPECT_FALSE(w.Timer1->isActive());
    // Qt keeps override cursors on a stack. None may be left after eleven changes of picture, or
    // the busy cursor would stay.
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(Wizard, LeavingFromTheDiskPromptClosesTheInstaller) {
    // The list names a file that isn't in the source folder, which is enough to bring up the disk
    // prompt.
    Write(fs::path(source) / "setup.lst", "[Disco1]\r\nfile0=tavoedit\r\n");
    TFinst& w = Start();
    ToDestination(w);
    TypeInto(w.Elavoro, lavoro);
    // The three steps are queued in the order the windows open: the prompt, the question answered
    // "No", the question answered "Sì".
    driver.Then([&](QWidget* prompt) { ClickAt(static_cast<TfDisk*>(prompt)->Button3); });
    driver.Then([&](QWidget* box) {
        ClickAt(BoxButton(box, "No"));
        // Back at the prompt, which is still there: leave for good this time.
        driver.ActOnCurrent([](QWidget* prompt) {
            ASSERT_EQ(prompt->objectName(), "fDisk");
            ClickAt(static_cast<TfDisk*>(prompt)->Button3);
        });
    });
    driver.Then([](QWidget* box) { ClickAt(BoxButton(box, "S\xEC")); });
    ClickAt(w.BOk);
    // One prompt and two questions: going back to the prompt adds no entry.
    EXPECT_EQ(driver.seen.size(), 3u);
    EXPECT_EQ(driver.seen[1], "AskInstallYesNo: In questo modo uscirai dall'installazione.\n"
                              "Sei sicuro?");
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.MayClose);
    // Leaving at the prompt comes before any settings are written, so no tavoedit.ini is left
    // behind.
    EXPECT_FALSE(fs::exists(WindowsFile("tavoedit.ini")));
}

TEST_F(Wizard, KeyboardAtTheDiskPrompt) {
    // Also run under Xvfb: Enter takes the typed path, Escape is "&Esci".
    TFinst& w = Start();
    // AskForDisk is called directly, so no install list or destination is needed.
    driver.Then([](QWidget* prompt) {
        auto* disk = static_cast<TfDisk*>(prompt);
        disk->Edit1->setFocus();
        QTest::keyClick(disk->Edit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(disk->Edit1, "/media/disco2");
        QTest::keyClick(disk->Edit1, Qt::Key_Return);
    });
    EXPECT_EQ(w.AskForDisk("/a/", "Inserisci il disco n\xB0"
                                  "2 oppure il corrispondente path."),
              std::optional<std::string>("/media/disco2"));
    driver.Then([](QWidget* prompt) { QTest::keyClick(prompt, Qt::Key_Escape); });
    // Enter presses the default button of the question, which confirms leaving; the prompt then
    // gives no path.
    driver.Then([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }); // "S\xEC"
    EXPECT_EQ(w.AskForDisk("/a/", "x"), std::nullopt);
    // Two prompts and one question: the first prompt closed on Enter without asking anything.
    ASSERT_EQ(driver.seen.size(), 3u);
}

TEST_F(Wizard, ACustomInstallShowsTheInstalledHypertextInTheInstalledReader) {
    // The reader is the editor program under the reader's name; the hypertext is the sample,
    // compressed on the disk.
    const fs::path built = fs::path(TAVO_BINARY_DIR) / "tavoedit";
    // Both files come from the build and are asserted next, because the rest of the test has
    // nothing to install without them.
    const fs::path sample = fs::path(TAVO_BINARY_DIR) / "samples" / "sample.kvx";
    ASSERT_TRUE(fs::exists(built) && fs::exists(sample));
    Write(fs::path(source) / "setup.lst",
          "[Configurazione]\r\nLettore=1\r\nIpertestoPrincipale=sample.kvx\r\n"
          "[Disco1]\r\nfile0=tavord\r\nfile1=sample.kvx\r\n");
    // The program is copied as it is, while the sample is compressed, so one installation handles
    // both kinds of file.
    fs::copy_file(built, fs::path(source) / "tavord");
    ASSERT_TRUE(WriteCompressed(fs::path(source) / "sample.kvx", FileBytes(sample)));

    TFinst& w = Start();
    ASSERT_EQ(w.CurrentPage(), 5);
    // From the custom page this goes directly to the destination page.
    ClickAt(w.SpeedButton12);
    TypeInto(w.Elavoro, lavoro);
    ClickAt(w.BOk);
    ASSERT_EQ(w.CurrentPage(), 6) << ::testing::PrintToString(driver.seen);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    Screenshot(&w, "setup_page6_done_custom");
    // The command is the reader followed by the main hypertext, both under their installed
    // upper-case names.
    EXPECT_EQ(w.Launch.Text(), lavoro + "TAVORD " + lavoro + "SAMPLE.KVX");
    // Compared inside EXPECT_TRUE so that a failure doesn't print the whole binary file.
    EXPECT_TRUE(FileBytes(fs::path(lavoro) / "SAMPLE.KVX") == FileBytes(sample));

    // The reader starts (offscreen, as this test runs) and opens the document, whose
    // picture it extracts into its own folder of the work folder, named after its process.
    ClickAt(w.SpeedButton1);
    // The message is evaluated only when the check fails, and then the list has at least one
    // entry, so front() is valid.
    EXPECT_TRUE(driver.seen.empty()) << driver.seen.front();
    fs::path extracted;
    bool opened = WaitFor(
        [&] {
            // The reader changes this folder while it is being scanned; with the error code,
            // opening it and testing for emptiness do not throw.
            std::error_code ec;
            for (auto& e : fs::directory_iterator(lavoro, ec)) {
                std::string n = e.path().filename().string();
                // The name is the process number as eight hex digits, such as 00001234 for process
                // 4660. An empty folder doesn't count yet: the reader may have made it before
                // extracting the picture.
                if (e.is_directory() && n.size() == 8 && !fs::is_empty(e.path(), ec))
                    extracted = e.path();
            }
            return !extracted.empty();
        },
        20000);
    // Must stop the test here, because an empty name can't be turned into a number below.
    ASSERT_TRUE(opened) << "the reader opened no document";
    // The launch hands back no process number, so it is read from the folder name, in base 16.
    const pid_t reader = static_cast<pid_t>(std::stoul(extracted.filename().string(), nullptr, 16));
    EXPECT_TRUE(fs::exists("/proc/" + std::to_string(reader)));
    ::kill(reader, SIGTERM);
    // The entry in /proc lasts until the ended process has been reaped, so this waits for that too
    // and not just for the signal to take effect.
    EXPECT_TRUE(WaitFor([&] { return !fs::exists("/proc/" + std::to_string(reader)); }));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Wizard, FromTheInternetThroughTheServerDialogue) {
    LighttpdServer server;
    // This list separates the sub-folder with a forward slash. The file is served without it and
    // installed as GUIDE/GUIDA.KVX.
    server.AddFile("tavo/install/lista", "TAVOedit 2.1\r\ntavoedit\r\nguide/Guida.kvx\r\n");
    server.AddFile("tavo/install/tavoedit", "#!/bin/sh\n");
    server.AddFile("tavo/install/Guida.kvx", std::string(50000, 'g'));
    TFinst& w = Start();
    ClickAt(w.BAvanti);
    ClickAt(w.RGinstInternet);
    ClickAt(w.SpeedButton3);
    ASSERT_EQ(w.CurrentPage(), 2);
    // Only the server and the port are typed. The path keeps its preset, which therefore has to
    // lead to the folder served above.
    TypeInto(w.EInstServer, "127.0.0.1");
    TypeInto(w.SEInstPorta, std::to_string(server.port()));
    ClickAt(w.SpeedButton6);
    // Typed on the upload page, and not needed for the download. It must end up in the editor's
    // settings, which the last check reads.
    TypeInto(w.EUtente, "anna");
    ClickAt(w.SpeedButton8);
    TypeInto(w.Elavoro, lavoro);
    ClickAt(w.BOk);
    ASSERT_EQ(w.CurrentPage(), 7) << ::testing::PrintToString(driver.seen);
    EXPECT_TRUE(driver.seen.empty());
    // The server dialogue reports through this sink and not through the driver, so both must be
    // empty.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();
    // The label shows the first line of the downloaded list.
    EXPECT_EQ(FromQString(w.LabelVer->text()), "TAVOedit 2.1");
    EXPECT_EQ(FileBytes(fs::path(lavoro) / "GUIDE" / "GUIDA.KVX"), std::string(50000, 'g'));
    EXPECT_EQ(FileBytes(fs::path(lavoro) / "tavord"), "#!/bin/sh\n");
    EXPECT_EQ(ProfileFile(WindowsFile("tavoedit.ini")).ReadString("Rete", "Utente", "?"), "anna");
}

} // namespace
} // namespace tavo
