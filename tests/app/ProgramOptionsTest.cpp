// The program options dialog in the running program, driven with the mouse and keys:
// OK and Cancel, the settings file, the font sizes, the reminder, the password change
// against the test upload script, and the publishing dialogs' way into it.
#include "AppFixture.h"
#include "GridTyping.h"
#include "LighttpdServer.h"
#include "ModalDriver.h"
#include "MouseAtPlace.h"
#include "Screenshots.h"

#include "app/TfOpzProg.h"
#include "net/forms/TFprendiIp.h"
#include "net/forms/TfCancella.h"
#include "net/forms/TfStoDial.h"
#include "net/forms/tFrete1.h"
#include "platform/core/ProfileFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <sstream>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// Runs the options dialog over the started program, works it with clicks and keys, then compares
// the global ProgramSettings, the settings file and the dialog's own boxes. The steps for a dialog
// are queued in the modal driver first; Open then shows it, and the checks that follow need it
// closed again. File and folder requests are answered by the fixture from its chosen path and kept
// for inspection. The password tests add a local web server and point ProgramSettings at it before
// the dialog opens. Options itself only EXPECTs and can return null, so its callers assert the
// result before using it.
TfOpzProg* Options(QWidget* w) {
    auto* dialog = qobject_cast<TfOpzProg*>(w);
    EXPECT_TRUE(dialog) << (w ? w->objectName().toStdString() : "no window");
    return dialog;
}

// A tab turned to with the mouse on its label.
void ClickTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->tabBar();
    QWidget* window = bar->window();
    const QPoint at = bar->mapTo(window, bar->tabRect(index).center());
    // A click sent straight to the tab bar would arrive even if another widget lay over it, so the
    // window is asked first what is at that point. tabRect is in the bar's coordinates, childAt
    // wants the window's.
    ASSERT_EQ(window->childAt(at), bar) << "tab " << index << " is covered";
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    ASSERT_EQ(tabs->currentIndex(), index);
}

// A box clicked into, its text selected and typed over.
void TypeOver(QWidget* box, const QString& text) {
    ClickAt(box);
    // Ctrl+A selects what is there, so the first key typed replaces it. In a spin box the keys
    // still pass through its validator and range, and the value may end up other than the text
    // given.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

// Includes the last box, which is hidden in the dialog but still carries a size.
std::vector<int> Shown(const TfOpzProg& d) {
    std::vector<int> v;
    for (QSpinBox* box : d.FontSizeBoxes) v.push_back(box->value());
    return v;
}

class ProgramOptionsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Written before Start, so the program comes up with these values: DbTest=1 is why the
        // first test finds its box ticked, and the one extension entry leaves the grid's second
        // row for the test to fill.
        WriteIni("[Opzioni]\r\nLavoroPath=" + work +
                 "\r\nDbTest=1\r\n[Font]\r\nsize6=28\r\n[Extensions]\r\next1=txt\r\n"
                 "comm1=testi\r\npath1=/usr/bin/gedit\r\n");
        Start();
        fPrinc->RunFileDialog = [this](const FileDialogRequest& r) {
            requests.push_back(r);
            return chosen;
        };
    }
    void Open(TfOpzProg::Page page) { RunProgramOptions(fPrinc, page); }

    ModalDriver modal;
    std::vector<FileDialogRequest> requests;
    // The answer to each file or folder request, read when the request comes, so a step may still
    // set it while the dialog is open. Left unset, the request gets no path.
    std::optional<std::string> chosen;
};

TEST_F(ProgramOptionsTest, ChangedOptionsReachTheSettingsFileAndComeBack) {
    const std::string newWork = (dir / "altro").string();
    chosen = "/usr/bin/evince";
    modal.Then([&](QWidget* w) {
        TfOpzProg* d = Options(w);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->TabbedNotebook1->currentIndex(), TfOpzProg::GeneralPage);
        EXPECT_TRUE(d->CBdbtest->isChecked()); // preset from the settings, not left unticked
        TypeOver(d->Elavoro, QString::fromStdString(newWork));
        ClickAt(d->CBImmagini60);
        TypeOver(d->ENumImageCache, "55");

        ClickTab(d->TabbedNotebook1, TfOpzProg::EditorPage);
        ClickAt(d->CheckBox1);
        TypeOver(d->EditTime, "12");
        // Ticked by the settings file, so this click turns it off, while the one on CBbrowse turns
        // that option on.
        ClickAt(d->CBdbtest);
        ClickAt(d->CBbrowse);
        TypeOver(d->EhcpPath, "/opt/hcp/hcp");

        ClickTab(d->TabbedNotebook1, TfOpzProg::ExtensionsPage);
        // Grid rows count from 0 and the settings' extensions from 1: row 1 becomes Extensions[2]
        // and is saved as ext2, comm2 and path2.
        TypeIntoCell(d->StringGrid1, 1, 0, "pdf");
        TypeIntoCell(d->StringGrid1, 1, 1, "documenti");
        ClickAt(d->BSfoglia); // the selected row's program

        ClickTab(d->TabbedNotebook1, TfOpzProg::ServerPage);
        TypeOver(d->Eserver, "upload.scuola.it");
        // Above 32767, so a port squeezed into a signed 16-bit number on its way through box,
        // settings or file would come back changed.
        TypeOver(d->SEporta, "65000");
        TypeOver(d->EtavoBaseDir, "/corsi");
        TypeOver(d->ETavobasedir2, "/cgi-bin/tavo");
        TypeOver(d->Eutente, "ann");
        SaveScreenshot(*d, "TfOpzProg_server");
        PressToClose(d->BChiudi);
    });
    Open(TfOpzProg::GeneralPage);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].folder);

    const TProgramSettings& s = ProgramSettings;
    // Typed without a closing slash and stored with one, as are the two base folders below.
    EXPECT_EQ(s.LavoroPath, newWork + "/");
    EXPECT_TRUE(s.NonCaricareIm60);
    EXPECT_EQ(s.NumImageCache, 55);
    EXPECT_FALSE(s.DbTest);
    EXPECT_TRUE(s.Browse);
    EXPECT_EQ(s.HcpPath, "/opt/hcp/hcp");
    EXPECT_EQ(s.Extensions[2].ext, "pdf");
    EXPECT_EQ(s.Extensions[2].comm, "documenti");
    EXPECT_EQ(s.Extensions[2].path, "/usr/bin/evince");
    EXPECT_EQ(s.Server, "upload.scuola.it");
    EXPECT_EQ(s.Porta, 65000);
    EXPECT_EQ(s.TavoBaseDir, "/corsi/");
    EXPECT_EQ(s.TavoBaseDir2, "/cgi-bin/tavo/");
    EXPECT_EQ(s.Utente, "ann");
    EXPECT_TRUE(fPrinc->TimSalva->isActive());
    // The timer ticks once a minute whatever the period; the 12 minutes are kept apart in
    // SaveReminderMinutes and counted in ticks.
    EXPECT_EQ(fPrinc->TimSalva->interval(), 60000);
    EXPECT_EQ(fPrinc->SaveReminderMinutes, 12);

    // Saved, they are in the file; read back, they are what was typed.
    const TProgramSettings typed = ProgramSettings;
    fPrinc->Salvaopzioni1Click();
    ProfileFile ini(Ini());
    EXPECT_EQ(ini.ReadString("Opzioni", "LavoroPath", ""), newWork + "/");
    EXPECT_EQ(ini.ReadString("Opzioni", "DbTest", ""), "0");
    EXPECT_EQ(ini.ReadString("Opzioni", "NonCaricareIm60", ""), "1");
    EXPECT_EQ(ini.ReadString("Opzioni", "HcpPath", ""), "/opt/hcp/hcp");
    EXPECT_EQ(ini.ReadString("Rete", "Porta", ""), "65000");
    EXPECT_EQ(ini.ReadString("Extensions", "ext1", ""), "txt");
    EXPECT_EQ(ini.ReadString("Extensions", "path2", ""), "/usr/bin/evince");
    // Back to the defaults before the reload, otherwise the comparisons with the typed values
    // would hold even if nothing were read from the file.
    ProgramSettings = DefaultProgramSettings();
    fPrinc->Ricarica1Click();
    EXPECT_EQ(ProgramSettings.LavoroPath, typed.LavoroPath);
    EXPECT_EQ(ProgramSettings.Server, typed.Server);
    EXPECT_EQ(ProgramSettings.Porta, typed.Porta);
    EXPECT_EQ(ProgramSettings.NumImageCache, typed.NumImageCache);
    EXPECT_EQ(ProgramSettings.Browse, typed.Browse);
    EXPECT_EQ(ProgramSettings.Extensions[2].path, typed.Extensions[2].path);
    EXPECT_EQ(ProgramSettings.TavoBaseDir2, typed.TavoBaseDir2);
}

// Reading the settings again must not point the open document at the file's last one:
// the next save would write it over that other hypertext.
TEST_F(ProgramOptionsTest, ReloadingTheSettingsKeepsTheOpenDocumentsPath) {
    const fs::path mine = dir / "mio.kvx";
    const fs::path other = dir / "altro.kvx";
    std::ofstream(other, std::ios::binary) << "another hypertext";
    chosen = mine.string();
    ASSERT_TRUE(fPrinc->Salvacome1Click());
    ProfileFile ini(Ini());
    ini.WriteString("DefaultFile", "File1", other.string());
    // A second change, to prove that the reload did read the file. Without it, a reload that did
    // nothing would pass the check on the document path too.
    ini.WriteString("Opzioni", "NumImageCache", "12");
    ASSERT_TRUE(ini.Save());

    fPrinc->Ricarica1Click();
    EXPECT_EQ(ProgramSettings.NumImageCache, 12);
    EXPECT_EQ(fPrinc->DocumentPath(), mine.string());
    fPrinc->DocumentModified = 1;
    ASSERT_TRUE(fPrinc->Salva1Click());
    EXPECT_EQ(FileBytes(other), "another hypertext");
}

// The dialog treats its boxes in two ways: the user name, the font sizes and the tip line go into
// effect while it is open and outlive Cancel, the others wait for OK. An option moved from one
// group to the other has to move between the two halves of the checks at the end.
TEST_F(ProgramOptionsTest, CancelKeepsOnlyWhatTakesEffectAtOnce) {
    ASSERT_TRUE(fPrinc->Memo1->isVisible()); // the tip line
    // A copy, not a reference: it has to keep the old values while the dialog changes the
    // settings.
    const TProgramSettings before = ProgramSettings;
    modal.Then([&](QWidget* w) {
        TfOpzProg* d = Options(w);
        ASSERT_TRUE(d);
        TypeOver(d->Elavoro, "/altrove");
        ClickAt(d->CBImmagini60);
        ClickAt(d->SpinButton1Up);
        // The step up just before would leave other sizes in the table, so finding the defaults
        // after Cancel shows that this button wrote them.
        ClickAt(d->Button2); // "&Default": the table takes the defaults at once
        ClickTab(d->TabbedNotebook1, TfOpzProg::EditorPage);
        ClickAt(d->CBSugg); // the tip line goes at once
        EXPECT_FALSE(fPrinc->Memo1->isVisible());
        ClickAt(d->CBdbtest);
        ClickAt(d->CheckBox1);
        ClickTab(d->TabbedNotebook1, TfOpzProg::ServerPage);
        TypeOver(d->Eserver, "altro.server");
        TypeOver(d->Eutente, "bob"); // the user name follows its edit at once
        ClickTab(d->TabbedNotebook1, TfOpzProg::PasswordPage);
        EXPECT_EQ(d->EUtente2->text(), "bob");
        PressDialogButton(d->BAnnulla);
    });
    Open(TfOpzProg::GeneralPage);

    const TProgramSettings& s = ProgramSettings;
    EXPECT_EQ(s.Utente, "bob");
    EXPECT_EQ(s.FontSizeTable, OptionsDefaultFontSizes);
    EXPECT_FALSE(s.Sugg);
    EXPECT_FALSE(fPrinc->Memo1->isVisible());
    // Nothing else.
    EXPECT_EQ(s.LavoroPath, before.LavoroPath);
    EXPECT_EQ(s.NonCaricareIm60, before.NonCaricareIm60);
    EXPECT_EQ(s.DbTest, before.DbTest);
    EXPECT_EQ(s.Server, before.Server);
    // The reminder's box was ticked in the dialog, but the timer waits for OK.
    EXPECT_FALSE(fPrinc->TimSalva->isActive());
}

TEST_F(ProgramOptionsTest, FontSizesStayAscendingWithTheSpinButtonAndTheKeys) {
    ProgramSettings.FontSizeTable = {6, 8, 10, 12, 16, 20, 28};
    modal.Then([&](QWidget* w) {
        TfOpzProg* d = Options(w);
        ASSERT_TRUE(d);
        EXPECT_FALSE(d->FontSizeBoxes[6]->isVisible());
        ClickAt(d->SpinButton1Up);
        // One press moves the whole row, the larger sizes further: the first two go up by 1, the
        // next two by 2, the next two by 3, so 10 becomes 12 and 20 becomes 23. The hidden seventh
        // stays at 28. A press down takes the same steps back.
        EXPECT_EQ(Shown(*d), (std::vector<int>{7, 9, 12, 14, 19, 23, 28}));
        ClickAt(d->SpinButton1Down);
        EXPECT_EQ(Shown(*d), (std::vector<int>{6, 8, 10, 12, 16, 20, 28}));

        // The arrow keys take a box up to its right neighbour and down to its left one.
        QSpinBox* edit2 = d->FontSizeBoxes[2];
        ClickAt(edit2);
        // Edit2 starts at 10 between 8 and 12. The presses are more than the way is long, in both
        // directions, so the box must stop at its neighbour's value: equal sizes are allowed,
        // crossing is not.
        for (int i = 0; i < 6; ++i) QTest::keyClick(edit2, Qt::Key_Up);
        EXPECT_EQ(edit2->value(), 12);
        for (int i = 0; i < 9; ++i) QTest::keyClick(edit2, Qt::Key_Down);
        EXPECT_EQ(edit2->value(), 8);
        // Typed over, a size beyond its neighbour is not taken.
        TypeOver(edit2, "30");
        // Only the upper limit is checked, as the test does not fix which of the typed digits the
        // box keeps.
        EXPECT_LE(edit2->value(), 12);
        // Lowering Edit3 down to Edit2, then Edit2 can go no higher.
        QSpinBox* edit3 = d->FontSizeBoxes[3];
        TypeOver(edit3, "9");
        EXPECT_EQ(edit3->value(), 9);
        // The ranges follow the neighbours' values: with Edit3 lowered from 12 to 9, the maximum
        // of Edit2 drops to 9 as well.
        EXPECT_EQ(edit2->maximum(), 9);

        ClickAt(d->Button2); // "&Default": every box settles, the hidden one keeps its size
        EXPECT_EQ(Shown(*d), (std::vector<int>{6, 8, 10, 12, 16, 20, 28}));
        ClickAt(d->SpinButton1Up);
        PressToClose(d->BChiudi);
    });
    Open(TfOpzProg::GeneralPage);
    EXPECT_EQ(ProgramSettings.FontSizeTable, (FontSizes{7, 9, 12, 14, 19, 23, 28}));
}

TEST_F(ProgramOptionsTest, ARelativeWorkFolderIsRefusedAndTheDialogStays) {
    const std::string before = ProgramSettings.LavoroPath;
    modal.Then([&](QWidget* w) {
        TfOpzProg* d = Options(w);
        ASSERT_TRUE(d);
        ClickTab(d->TabbedNotebook1, TfOpzProg::EditorPage);
        // Typed on another page before the refused OK. It must survive the refusal and be taken by
        // the OK that succeeds, as the check on HcpPath at the end shows.
        TypeOver(d->EhcpPath, "/opt/hcp");
        ClickTab(d->TabbedNotebook1, TfOpzProg::GeneralPage);
        TypeOver(d->Elavoro, "kvx");
        // A plain click, because the dialog is expected to stay open; PressToClose is kept for the
        // press that ends it.
        ClickAt(d->BChiudi);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->TabbedNotebook1->currentIndex(), TfOpzProg::GeneralPage);
        EXPECT_EQ(sink.lastText().substr(0, 27), "La directory di lavoro deve");
        // Chosen with the folder chooser instead.
        chosen = (dir / "scelta").string();
        ClickAt(d->Button5);
        EXPECT_EQ(d->Elavoro->text().toStdString(), *chosen);
        PressToClose(d->BChiudi);
    });
    Open(TfOpzProg::GeneralPage);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].folder);
    EXPECT_EQ(ProgramSettings.LavoroPath, (dir / "scelta").string() + "/");
    EXPECT_EQ(ProgramSettings.HcpPath, "/opt/hcp");
    EXPECT_NE(ProgramSettings.LavoroPath, before);
}

// A work folder too long for the settings file (a long data folder, or one chosen) is used
// whole: the box never cuts it into a folder beside it.
TEST_F(ProgramOptionsTest, ALongWorkFolderIsNeitherCutByTheBoxNorByOK) {
    const std::string longFolder = (dir / std::string(140, 'l')).string() + "/";
    // Put straight into the settings, past the file. This folder already ends in a slash and must
    // come out of OK unchanged, while the chosen one further down has none and gets one.
    ProgramSettings.LavoroPath = longFolder;
    const std::string chosenFolder = (dir / std::string(150, 'c')).string();
    modal.Then([&](QWidget* w) {
        TfOpzProg* d = Options(w);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Elavoro->text().toStdString(), longFolder);
        PressToClose(d->BChiudi);
    });
    Open(TfOpzProg::GeneralPage);
    EXPECT_EQ(ProgramSettings.LavoroPath, longFolder);

    chosen = chosenFolder;
    modal.Then([&](QWidget* w) {
        TfOpzProg* d = Options(w);
        ASSERT_TRUE(d);
        ClickAt(d->Button5);
        EXPECT_EQ(d->Elavoro->text().toStdString(), chosenFolder);
        PressToClose(d->BChiudi);
    });
    Open(TfOpzProg::GeneralPage);
    EXPECT_EQ(ProgramSettings.LavoroPath, chosenFolder + "/");
}

TEST_F(ProgramOptionsTest, TheReminderAsksAfterItsPeriodAndAgainAfterTheAnswer) {
    const fs::path saved = dir / "promemoria.kvx";
    // The document has no path yet, so the save after the reminder's Yes asks for one and gets
    // this.
    chosen = saved.string();
    modal.Then([&](QWidget* w) {
        TfOpzProg* d = Options(w);
        ASSERT_TRUE(d);
        EXPECT_FALSE(d->CheckBox1->isChecked());
        EXPECT_EQ(d->EditTime->value(), 15); // the period in use, not the box's own 4
        ClickAt(d->CheckBox1);
        TypeOver(d->EditTime, "4");
        PressToClose(d->BChiudi);
    });
    Open(TfOpzProg::EditorPage);
    ASSERT_TRUE(fPrinc->TimSalva->isActive());
    ASSERT_EQ(fPrinc->TimSalva->interval(), 60000);
    ASSERT_EQ(fPrinc->SaveReminderMinutes, 4);

    // A minute lasts 20 ms here.
    fPrinc->TimSalva->setInterval(20);
    sink.answer(IDYES);
    // Counts only the reminder's own text, so other messages in the sink do not disturb the
    // numbers.
    auto asked = [&] {
        int n = 0;
        for (const ShownBox& b : sink.shown) n += b.text == "Promemoria: vuoi salvare?";
        return n;
    };
    QTest::qWait(50);
    EXPECT_EQ(asked(), 0); // two or so minutes are not four
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked() == 1; }, 2000));
    EXPECT_TRUE(fs::exists(saved)); // Yes saved the hypertext
    // The count starts again from 0 after the answer, so the second question takes four more
    // ticks.
    EXPECT_EQ(fPrinc->SaveReminderCount, 0);
    EXPECT_TRUE(fPrinc->TimSalva->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked() == 2; }, 2000));
    // At 20 ms a tick the reminder would soon ask again, even while the test is being taken down.
    fPrinc->TimSalva->stop();
}

TEST_F(ProgramOptionsTest, ScreenshotsOfEachPage) {
    modal.Then([&](QWidget* w) {
        TfOpzProg* d = Options(w);
        ASSERT_TRUE(d);
        // In the order of the tabs, as the loop index picks both the tab and the name. A new tab
        // needs its name here and a higher bound in the loop.
        const char* names[] = {"generali", "editor", "estensioni", "tavoupload", "password"};
        for (int page = 0; page < 5; ++page) {
            ClickTab(d->TabbedNotebook1, page);
            EXPECT_TRUE(SaveScreenshot(*d, std::string("TfOpzProg_") + names[page]));
        }
        PressDialogButton(d->BAnnulla);
    });
    Open(TfOpzProg::GeneralPage);
}

// The password page against lighttpd running the test upload script.
class PasswordChangeTest : public ProgramOptionsTest {
protected:
    void SetUp() override {
        ProgramOptionsTest::SetUp();
        // Set after the base set-up, which starts the program on its settings file. The server is
        // a member, built with the fixture object before SetUp runs, so its port is already known.
        ProgramSettings.Server = "127.0.0.1";
        ProgramSettings.Porta = server.port();
        ProgramSettings.Utente = "ann";
    }
    // The password the server holds for ann now.
    std::string ServerPassword() const {
        // Each line holds a name and a password. A file that cannot be opened or has no line for
        // ann ends the loop at once or without a match, and both count as unchanged.
        std::ifstream in(server.stateDir() / "users.txt");
        for (std::string name, password; in >> name >> password;)
            if (name == "ann") return password;
        return "segreto"; // unchanged: the fixture's
    }
    LighttpdServer server{LighttpdServer::FreshFiles()};
};

TEST_F(PasswordChangeTest, RefusedBeforeAnyTrafficThenSentWhenValid) {
    modal.Then([&](QWidget* w) {
        TfOpzProg* d = Options(w);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->TabbedNotebook1->currentIndex(), TfOpzProg::PasswordPage);
        EXPECT_EQ(d->EUtente2->text(), "ann");
        for (QLineEdit* e : {d->Evecchia, d->Enuova, d->Enuova1})
            EXPECT_EQ(e->echoMode(), QLineEdit::Password);
        struct Refusal {
            const char *old, *fresh, *again, *message;
        };
        // One rule for each row: four characters are too short, the two new entries differ, the
        // new password equals the old one. The messages are compared as bytes, with \xE8 for the
        // accented e of Latin-1 and \r as the line break.
        const Refusal refusals[] = {
            {"segreto", "abcd", "abcd", "Troppo corta!"},
            {"segreto", "abcde", "abcdx",
             "Ricontrolla quanto hai scritto, la password nelle\rdue caselle \xE8 diversa!"},
            {"segreto", "segreto", "segreto",
             "Ricontrolla quanto hai scritto, la password \xE8\ruguale a quella vecchia!"},
        };
        for (const Refusal& r : refusals) {
            TypeOver(d->Evecchia, r.old);
            TypeOver(d->Enuova, r.fresh);
            TypeOver(d->Enuova1, r.again);
            ClickAt(d->BCambia);
            EXPECT_TRUE(d->isVisible()) << r.message;
            EXPECT_EQ(sink.lastText(), r.message);
        }
        EXPECT_TRUE(fStoDial->Dialogue().MemoTxBuf.empty()); // nothing went out
        // The old password is not typed again: the last refused row left the right one in its box.
        TypeOver(d->Enuova, "nuova1");
        TypeOver(d->Enuova1, "nuova1");
        // The refusals above have already filled the sink, so success is read from its size
        // staying the same, not from its being empty.
        const size_t boxes = sink.shown.size();
        ClickAt(d->BCambia);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(sink.shown.size(), boxes) << sink.lastText(); // no failure to report
    });
    Open(TfOpzProg::PasswordPage);
    EXPECT_EQ(ServerPassword(), "nuova1");
    EXPECT_EQ(SessionPassword, "segreto"); // the password typed as the old one
}

TEST_F(PasswordChangeTest, AWrongOldPasswordShowsTheServersAnswer) {
    modal.Then([&](QWidget* w) {
        TfOpzProg* d = Options(w);
        ASSERT_TRUE(d);
        ClickTab(d->TabbedNotebook1, TfOpzProg::ServerPage);
        ClickAt(d->BCambiaPass);
        EXPECT_EQ(d->TabbedNotebook1->currentIndex(), TfOpzProg::PasswordPage);
        TypeOver(d->Evecchia, "sbagliata");
        TypeOver(d->Enuova, "nuova1");
        TypeOver(d->Enuova1, "nuova1");
        ClickAt(d->BCambia);
        // The dialog closes although the server refuses; the refusal arrives as a message, and its
        // text starts with the server's "N ".
        EXPECT_FALSE(d->isVisible());
    });
    Open(TfOpzProg::GeneralPage);
    EXPECT_EQ(sink.lastText().substr(0, 2), "N ");
    EXPECT_EQ(ServerPassword(), "segreto");
}

// Each publishing dialog's "Configura..." opens the options on the server page, and the
// dialog then asks the server set there.
TEST_F(PasswordChangeTest, PublishingDialogsConfigureThroughTheOptions) {
    struct Way {
        const char* name;
        const char* button;
        void (TfPrinc::*command)();
    };
    const Way ways[] = {
        {"publish", "Button2", &TfPrinc::Mettiinrete1Click},
        {"delete", "BConfigura", &TfPrinc::Manipolaindici1Click},
        {"fetch", "BConfigura", &TfPrinc::Prendidallarete1Click},
    };
    const int port = server.port();
    for (const Way& way : ways) {
        // Set anew in each round, since the round before left the working port here. With no
        // server to answer, the list of courses starts empty, so the two courses found later can
        // only come from the port typed in the options.
        ProgramSettings.Porta = 1; // nothing listens there
        // The two steps run one inside the other: the click on the button opens the options while
        // this step is still going on, and the second step deals with them. Only when they have
        // closed does the click return and the list get counted. The steps must stay queued in
        // this order, outer dialog first.
        modal.Then([&](QWidget* dialog) {
            auto* courses = dialog->findChild<QComboBox*>("CBcorsi");
            ASSERT_TRUE(courses) << way.name;
            EXPECT_EQ(courses->count(), 0) << way.name;
            auto* button = dialog->findChild<QPushButton*>(way.button);
            ASSERT_TRUE(button) << way.name;
            ClickAt(button); // the options, then the rights asked again
            EXPECT_EQ(courses->count(), 2) << way.name;
            qobject_cast<QDialog*>(dialog)->reject();
        });
        modal.Then([&](QWidget* w) {
            TfOpzProg* d = Options(w);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->TabbedNotebook1->currentIndex(), TfOpzProg::ServerPage) << way.name;
            TypeOver(d->SEporta, QString::number(port));
            PressToClose(d->BChiudi);
        });
        (fPrinc->*way.command)();
        EXPECT_EQ(ProgramSettings.Porta, port) << way.name;
    }
}

} // namespace
} // namespace tavo::test
