// Program start and close: role, forms, settings, cache folder, exit codes, window limits.
#include "AppFixture.h"
#include "OtherInstance.h"
#include "TempDir.h"

#include "app/ProgramMode.h"
#include "app/TFInsBmp.h"
#include "app/TFNewLink.h"
#include "app/TFParsNewText.h"
#include "app/TfCerca.h"
#include "app/TfConnect.h"
#include "app/TfEditt.h"
#include "app/TfKeyy.h"
#include "app/TfText_m.h"
#include "app/TfYesNoPos.h"
#include "app/Tfframes.h"
#include "app/Tfinp.h"
#include "document/ControlMetrics.h"
#include "document/DocumentHeader.h"
#include "document/view/TKVEdit.h"
#include "net/forms/TfStoDial.h"
#include "platform/ContextHelp.h"
#include "platform/StandardControls.h"
#include "platform/core/InstanceFolders.h"
#include "platform/core/Paths.h"
#include "platform/core/ProfileFile.h"

#include <cstring>
#include <set>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// Only the last part of the path counts, after a slash or a backslash, in any case and with or
// without .exe. It must match whole: "tavordx" is no reader, nor is a program that merely lies in
// a folder named tavord.
TEST(ProgramRole, DecidedByTheExecutableNameInAnyCase) {
    struct Case {
        const char* path;
        bool reader;
    } cases[] = {{"/usr/bin/tavoedit", false}, {"tavord", true},
                 {"./build/TavoRd", true},     {"C:\\TAVO\\TAVORD.EXE", true},
                 {"tavord.exe", true},         {"/opt/tavord/edit", false},
                 {"tavordx", false},           {"", false}};
    for (const Case& c : cases) EXPECT_EQ(IsReaderExecutable(c.path), c.reader) << c.path;
}

// The program started on the sample shows its first page without loading any of Qt's
// image plug-ins: its icons and the cover page need none.
TEST(ProgramStart, LoadsNoImagePlugInBeforeItsFirstPaint) {
    test::TempDir home;
    fs::create_directories(home / "runtime");
    // The XDG rules want the runtime folder open to its owner alone, and Qt complains on the error
    // output when it is not.
    fs::permissions(home / "runtime", fs::perms::owner_all);
    QProcess program;
    // Starts from the environment of the test itself, so that library paths and the like stay, and
    // replaces only what would lead to the user's own folders or screen.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.path().string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((home / "runtime").string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Makes Qt write each plug-in it examines or loads to the error output, which is the trace
    // read below.
    env.insert("QT_DEBUG_PLUGINS", "1");
    env.insert("TAVO_QUIT_AFTER_FIRST_PAINT", "1");
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QString::fromStdString(home.path().string()));
    program.start(
        QString::fromStdString((fs::path(TAVO_BINARY_DIR) / "tavoedit").string()),
        {QString::fromStdString((fs::path(TAVO_BINARY_DIR) / "samples" / "sample.kvx").string())});
    // The program ends by itself after its first paint because of the variable set above; a
    // program that hangs fails here after 30 seconds.
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    const QString trace = QString::fromLocal8Bit(program.readAllStandardError());
    // Shows that the trace was really written. Without this an empty trace would pass the loop
    // below.
    EXPECT_TRUE(trace.contains("libqoffscreen")) << trace.toStdString();
    for (const QString& line : trace.split('\n'))
        EXPECT_FALSE(line.contains("imageformats") && line.contains("loaded library"))
            << line.toStdString();
}

TEST_F(AppTest, ReaderProgramHidesEditingCommands) {
    // The folder in the path does not matter: the file name "tavord" alone selects the reader.
    TfPrinc& w = Start("/x/tavord");
    EXPECT_EQ(ProgramMode, ReaderProgram);
    EXPECT_EQ(w.IsEditorProgram, 0);
    EXPECT_EQ(ProgramName(), "TAVOreader");
    EXPECT_FALSE(Find<QAction>("Nuovo1")->isVisible());
    EXPECT_FALSE(Find<QAction>("Modolettore1")->isVisible());
    EXPECT_FALSE(Find<QAction>("N3")->isVisible());
    EXPECT_FALSE(Find<QToolButton>("BModoEdit")->isVisible());
    EXPECT_FALSE(Find<QToolButton>("BBrowseOn")->isVisible());
}

TEST_F(AppTest, EditorProgramStartsInEditorModeWithOneEmptyPage) {
    TfPrinc& w = Start();
    EXPECT_EQ(ProgramMode, EditorMode);
    EXPECT_EQ(ProgramName(), "TAVOedit");
    EXPECT_EQ(w.windowTitle(), "TAVO-new");
    EXPECT_EQ(ObjectStore.Count(testoHtml), 1);
    EXPECT_TRUE(Find<QAction>("Nuovo1")->isVisible());
    EXPECT_TRUE(fEditt->isVisible());
    EXPECT_EQ(fStoDial->DebugLog() != nullptr, true);
    // The tip line shows a tip without its help page number.
    auto* tip = Find<QPlainTextEdit>("Memo1");
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FALSE(tip->toPlainText().isEmpty());
    EXPECT_FALSE(tip->toPlainText().at(0).isDigit());
    // No end code was recorded, so the start ran through without asking for the program's end.
    EXPECT_TRUE(endCodes.empty());
    EXPECT_TRUE(sink.shown.empty());
}

// Started on a document, the program shows its cover in editor mode; on one it cannot
// read, it says so and shows an empty document. Either way Back has only the page shown:
// nothing of the document the settings name from the last run, in turn here.
TEST_F(AppTest, StartedOnADocumentShowsItsCoverOrAnEmptyDocumentWhenUnreadable) {
    struct Case {
        std::string path;
        const char* title;
        const char* message;
        std::string history;
    };
    const std::string sample = CopySample();
    const std::string missing = (dir / "missing.kvx").string();
    // An entry of the history is "tavo:", the document's path, a space and the page number. An
    // empty document has no path, which leaves "tavo: 0".
    const std::string cover = "tavo:" + sample + " 0";
    const Case cases[] = {{sample, "TAVOedit-sample.kvx", "", cover},
                          {sample, "TAVOedit-sample.kvx", "", cover},
                          {missing, "TAVO-new", "Errore nella lettura file:", "tavo: 0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TfPrinc& w = Start("/usr/bin/tavoedit", {QString::fromStdString(c.path)});
        EXPECT_EQ(ProgramMode, EditorMode);
        EXPECT_EQ(w.windowTitle().toStdString(), c.title);
        ASSERT_NE(w.PageView, nullptr);
        EXPECT_TRUE(w.PageView->isVisible());
        // Comparing with a list of one also fails when an older entry stands before or after the
        // expected one.
        EXPECT_EQ(w.PageHistory, std::vector<std::string>{c.history});
        if (*c.message) {
            EXPECT_EQ(ObjectStore.Count(testoHtml), 1);
            ASSERT_FALSE(sink.shown.empty());
            // rfind with position 0 can match only at the start, so this tests the beginning of
            // the message and leaves the rest of it free.
            EXPECT_EQ(sink.shown.front().text.rfind(c.message, 0), 0u) << sink.shown.front().text;
        } else {
            EXPECT_EQ(CurrentPage, DocHeader.CoverPage);
            EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
        }
        // Closing and destroying the forms lets the next case start the program afresh in the same
        // process. The sink collects messages until it is cleared, so it is emptied too.
        fPrinc->close();
        DestroyStartupForms();
        sink.shown.clear();
    }
}

// A first start: no tavoedit.ini anywhere, the work folder in the user's data folder.
TEST_F(AppTest, FirstStartWithoutSettingsFileShowsTheDefaultWindow) {
    // Without the file the place, the size and the work folder asked for below must come from the
    // program's defaults. Removing a file that is not there is no error.
    fs::remove(Ini());

    TfPrinc& w = Start();
    EXPECT_EQ(ProgramSettings.LavoroPath, (dir / "data" / "tavo").string() + "/");
    EXPECT_TRUE(fs::is_directory(dir / "data" / "tavo" / "cache"));
    EXPECT_EQ(w.windowTitle(), "TAVO-new");
    EXPECT_EQ(w.pos(), QPoint(165, 0));
    EXPECT_EQ(w.size(), QSize(620, 550));
    EXPECT_EQ(fEditt->pos(), QPoint(0, 0));
    EXPECT_EQ(ProgramMode, EditorMode);
    EXPECT_EQ(ObjectStore.Count(testoHtml), 1);
    ASSERT_NE(w.PageView, nullptr);
    EXPECT_TRUE(w.PageView->isVisible());
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();

    QTest::qWait(350); // the palette timer and the first paint
    // Saving a picture does not create missing folders, so the folder is made first.
    fs::create_directories(fs::path(TAVO_BINARY_DIR) / "screenshots");
    EXPECT_TRUE(w.grab().save(QString::fromStdString(
        (fs::path(TAVO_BINARY_DIR) / "screenshots" / "startup.png").string())));
}

// The dialogs and tool windows not shown at start are made when first asked for, and
// the controls of pages are sized as the object manager's form measures them.
TEST_F(AppTest, FormsNotShownAtStartAreMadeWhenFirstUsed) {
    // Cleared because the measures are global and an earlier test in this process may have left
    // its own. A height above zero below then comes from this start.
    ControlMetrics = {};
    Start("/usr/bin/tavoedit", {QString::fromStdString(CopySample())});
    QTest::qWait(350); // the first paint of the cover page
    // Made() gives the pointer as it stands, null when there is no form yet. Using the handle as a
    // pointer would create the form and spoil the check.
    const std::pair<const char*, QWidget*> made[] = {{"fConnect", fConnect.Made()},
                                                     {"fCerca", fCerca.Made()},
                                                     {"fYesNoPos", fYesNoPos.Made()},
                                                     {"fKeyy", fKeyy.Made()},
                                                     {"FNewLink", FNewLink.Made()},
                                                     {"fText_m", fText_m.Made()},
                                                     {"FParsNewText", FParsNewText.Made()},
                                                     {"fframes", fframes.Made()},
                                                     {"finp", finp.Made()},
                                                     {"FInsBmp", FInsBmp.Made()}};
    for (const auto& [name, form] : made) EXPECT_EQ(form, nullptr) << name;
    // True although Made() has just given null: the handle tells here that the form can be had,
    // not that it exists.
    EXPECT_TRUE(FNewLink);
    // A copy taken before the manager exists, to be compared with the measures of the real form
    // and with the global ones after the form is made.
    const TControlMetrics atStart = ControlMetrics;
    EXPECT_GT(atStart.ComboHeight, 0);

    // This conversion to a pointer makes the form. The later ones must give the same object, not a
    // second one.
    TFNewLink* manager = FNewLink;
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(FNewLink.Made(), manager);
    EXPECT_EQ(static_cast<TFNewLink*>(FNewLink), manager);
    const TControlMetrics onTheForm = MeasureStandardControls(manager);
    EXPECT_EQ(std::memcmp(&onTheForm, &atStart, sizeof atStart), 0);
    // Making the form must leave the global measures alone, or pages laid out before and after it
    // would get controls of different sizes.
    EXPECT_EQ(std::memcmp(&ControlMetrics, &atStart, sizeof atStart), 0);

    DestroyStartupForms();
    // After the forms are destroyed the handle is false and asking it for a pointer gives null: no
    // form is made once the program has been taken down.
    EXPECT_FALSE(FNewLink);
    EXPECT_EQ(static_cast<TfKeyy*>(fKeyy), nullptr);
}

TEST_F(AppTest, ServerTraceGoesToTheToolsWindowMemo) {
    Start();
    ASSERT_TRUE(fStoDial->DebugLog());
    // The memo belongs to a form that need not exist yet at this point, so the line has to reach
    // it whether the form is made now or by the use below.
    fStoDial->DebugLog()->AddLine("GET /x");
    EXPECT_TRUE(fText_m->MdbTestLog->toPlainText().contains("GET /x"));
}

TEST_F(AppTest, WindowTakesItsSavedPlaceAndIsWrittenBackOnClose) {
    // Mine holds backslashes, one of them last in the value, and must come back unchanged after
    // the program has written its own settings to the same file.
    WriteIni("[Opzioni]\r\nLavoroPath=" + work +
             "\r\nMine=c:\\x\\\r\n"
             "[EditPos]\r\nTop=10\r\nLeft=200\r\nHeight=480\r\nWidth=500\r\n");
    TfPrinc& w = Start();
    EXPECT_EQ(w.size(), QSize(500, 480));
    w.resize(640, 500);
    EXPECT_TRUE(w.close());
    // Read only after the close, which is what writes the window's size. The store's arrays are
    // gone by then as well.
    ProfileFile ini(Ini());
    EXPECT_EQ(ini.ReadString("Opzioni", "Mine", ""), "c:\\x\\");
    EXPECT_EQ(ini.ReadInteger("EditPos", "Width", 0), 640);
    EXPECT_EQ(ini.ReadInteger("EditPos", "Height", 0), 500);
    EXPECT_FALSE(ObjectStore.HasArrays());
}

TEST_F(AppTest, ResizeKeepsTheMinimumSize) {
    TfPrinc& w = Start();
    // Both sizes are too small here and each is raised to its own limit, 401 and 200. The next
    // call keeps the exact width and is one short in height, so it tests the edge.
    w.resize(300, 150);
    EXPECT_EQ(w.size(), QSize(401, 200));
    w.resize(401, 199);
    EXPECT_EQ(w.size(), QSize(401, 200));
    // The page area fills the client below the buttons and the tip line.
    w.resize(800, 600);
    auto* panel = Find("Panel1");
    auto* tip = Find("Memo1");
    EXPECT_EQ(panel->y(), tip->y() + tip->height() + 1);
    EXPECT_EQ(tip->y(), 26);
    EXPECT_EQ(panel->width(), w.centralWidget()->width());
    EXPECT_EQ(panel->y() + panel->height(), w.centralWidget()->height() - 1);
}

TEST_F(AppTest, ClosingAModifiedDocumentAsksAndCancelKeepsRunning) {
    TfPrinc& w = Start();
    w.DocumentModified = 1;
    // The answer is set before close, because the question is asked and answered within that call.
    sink.answer(IDCANCEL);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    // A cancelled close must not have begun to take the document down: the arrays and the page are
    // still there.
    EXPECT_TRUE(ObjectStore.HasArrays());
    EXPECT_EQ(ObjectStore.Count(testoHtml), 1);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].title, "TAVOedit");
    EXPECT_EQ(sink.lastText(), "Salvo le ultime modifiche apportate all'ipertesto?");

    // With No the window closes although the document still counts as modified, and the store is
    // freed.
    sink.answer(IDNO);
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(ObjectStore.HasArrays());
}

// No answer is prepared, since the reader must not ask even when the document is marked as
// modified.
TEST_F(AppTest, ReaderProgramClosesWithoutAsking) {
    TfPrinc& w = Start("tavord");
    w.DocumentModified = 1;
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(sink.shown.empty());
}

// The reader, started for help while the editor runs, must not take the
// editor's last document or window places with it when it closes.
TEST_F(AppTest, ReaderProgramLeavesTheEditorsDocumentAndPlacesInTheFile) {
    WriteIni("[Opzioni]\r\nLavoroPath=" + work +
             "\r\n[DefaultFile]\r\nFile1=/home/u/storia.kvx\r\n"
             "[EditPos]\r\nTop=10\r\nLeft=30\r\nHeight=480\r\nWidth=700\r\n"
             "[ToolPos]\r\nTop=7\r\nLeft=8\r\n");
    TfPrinc& w = Start("/usr/bin/tavord", {"needhelp"});
    // Each of the four numbers differs from the one in the file, so a reader that wrote its own
    // place would be noticed whichever value it changed.
    w.setGeometry(200, 150, 500, 400);
    EXPECT_TRUE(w.close());
    ProfileFile ini(Ini());
    // The "?" default keeps a lost key apart from one that is there but empty.
    EXPECT_EQ(ini.ReadString("DefaultFile", "File1", "?"), "/home/u/storia.kvx");
    EXPECT_EQ(ini.ReadInteger("EditPos", "Top", 0), 10);
    EXPECT_EQ(ini.ReadInteger("EditPos", "Left", 0), 30);
    EXPECT_EQ(ini.ReadInteger("EditPos", "Height", 0), 480);
    EXPECT_EQ(ini.ReadInteger("EditPos", "Width", 0), 700);
    EXPECT_EQ(ini.ReadInteger("ToolPos", "Top", 0), 7);
    EXPECT_EQ(ini.ReadInteger("ToolPos", "Left", 0), 8);
    EXPECT_EQ(ini.ReadString("Opzioni", "LavoroPath", "?"), work);
}

// Clicks `widget` at `at` through whatever lies there in the main window.
void ClickAt(QWidget* widget, QPoint at) {
    QWidget* top = widget->window();
    const QPoint p = widget->mapTo(top, at);
    QWidget* under = top->childAt(p);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(top, p));
}

TEST_F(AppTest, ClickingTheTipLineShowsAnotherTipAndGivesTheKeysBack) {
    TfPrinc& w = Start();
    w.activateWindow();
    // Activation is granted by the window system some time after it is asked for, and the keyboard
    // focus checked below depends on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* tip = Find<QPlainTextEdit>("Memo1");
    ASSERT_TRUE(tip->isVisible());
    for (int click = 0; click < 3; ++click) {
        // Taken anew for each click: a tip must differ from the one just before it, but may be one
        // seen earlier.
        const QString before = tip->toPlainText();
        ClickAt(tip, tip->rect().center());
        QTest::qWait(20);
        EXPECT_NE(tip->toPlainText(), before) << "click " << click;
        EXPECT_FALSE(tip->toPlainText().isEmpty());
        EXPECT_EQ(w.focusWidget(), w.Edit1);
    }
    fs::create_directories(fs::path(TAVO_BINARY_DIR) / "screenshots");
    EXPECT_TRUE(w.grab().save(QString::fromStdString(
        (fs::path(TAVO_BINARY_DIR) / "screenshots" / "tip_line_clicked.png").string())));
}

// The window's activation: leaving it stops the caret; coming back gives the keys
// back to the page's editor, whatever editor took them meanwhile, with its caret.
TEST_F(AppTest, LeavingTheWindowStopsTheCaretAndComingBackGivesTheEditorBack) {
    TfPrinc& w = Start();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::qWait(350); // writing mode comes with the palette timer
    ASSERT_NE(w.PageView, nullptr);
    // The click makes the page's view the active editor and starts its blinking, the state the
    // rest of the test takes away and expects back.
    ClickAt(w.PageView->PaintBox(), QPoint(30, 10));
    ASSERT_EQ(ActiveEditor, w.PageView);
    QTest::qWait(20);
    ASSERT_TRUE(w.PageView->BlinkTimer()->isActive());

    QWidget other;
    other.resize(120, 80);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(w.PageView->BlinkTimer()->isActive());
    // Stopping the timer is not enough: a caret caught in its visible phase would stay on the
    // page, so it must be erased too.
    EXPECT_FALSE(w.PageView->Engine().CaretDrawn);

    TKVEdit elsewhere(w.EditorServices()); // a preview's or a dialog's editor
    // ActiveEditor is one pointer shared by the editors. It is moved away on purpose, so that the
    // page's view can have it again only if the window's activation sets it.
    elsewhere.SetActiveEditor();
    ASSERT_EQ(ActiveEditor, &elsewhere);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(ActiveEditor, w.PageView);
    EXPECT_TRUE(w.PageView->BlinkTimer()->isActive());
    EXPECT_TRUE(w.PageView->Engine().CaretDrawn);
    EXPECT_EQ(w.KeyToEdit3, 1);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), w.palette().color(QPalette::Base));
}

// Help from the menu: the window goes on while the reader starts, a second request
// starts no second reader, and the reader that never answers is ended.
TEST_F(AppTest, HelpFromTheMenuLeavesTheWindowWorkingAndStartsOneReader) {
    TfPrinc& w = Start();
    KeptHelpClient kept;
    ContextHelpClient& help = kept.c;
    int starts = 0;
    std::vector<int64_t> stopped;
    // A socket name in the test's own folder, where nothing listens: the request cannot reach a
    // running reader and will wait in vain.
    help.socketName = QString::fromStdString((dir / "help.sock").string());
    // No process is started. The call is counted and 99 is returned as the process number, which
    // stopReader must receive later.
    help.startReader = [&] { return ++starts, int64_t(99); };
    help.stopReader = [&](int64_t pid) { stopped.push_back(pid); };
    // Shortens the wait for an answer to 400 ms, well within the 3 seconds this test allows below.
    help.startWaitMs = 400;

    int ticks = 0;
    QTimer tick;
    // Counts how often the event loop gets its turn. A wait of 400 ms has room for about 20 ticks
    // of 20 ms; asking for more than 5 leaves a margin for a slow machine.
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(20);
    w.Help1->trigger();
    // The trigger has returned while the request is still pending, so the second one falls within
    // the same wait.
    EXPECT_TRUE(help.Busy());
    w.Help1->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !help.Busy(); }, 3000));
    EXPECT_GT(ticks, 5) << "the window's timers ran during the wait";
    EXPECT_EQ(starts, 1);
    // The number given by startReader comes back exactly once, when the wait has run out.
    EXPECT_EQ(stopped, std::vector<int64_t>{99});
    EXPECT_EQ(sink.lastText(), "No open link!");
}

// Qt's own texts, such as those of the file dialogs and standard buttons, are
// Italian like the rest of the program.
TEST_F(AppTest, QtsOwnTextsAreItalian) {
    TfPrinc& w = Start();
    // Made after Start, so that its buttons are created under the translation the program has put
    // in place.
    QDialogButtonBox buttons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Annulla");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), "Apri");

    // The File menu's own open dialog, as the program shows it.
    QStringList texts;
    // Set before the menu command, which does not return while its dialog is open. The timer fires
    // in the dialog's own event loop, reads the texts and closes it.
    QTimer::singleShot(300, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(top);
            if (!dialog || !dialog->isVisible()) continue;
            for (auto* b : dialog->findChildren<QAbstractButton*>()) texts << b->text();
            for (auto* l : dialog->findChildren<QLabel*>()) texts << l->text();
            fs::create_directories(fs::path(TAVO_BINARY_DIR) / "screenshots");
            dialog->grab().save(QString::fromStdString(
                (fs::path(TAVO_BINARY_DIR) / "screenshots" / "open_dialog.png").string()));
            // Lets Carica1Click return with no file chosen, so no document is loaded.
            dialog->reject();
        }
    });
    w.Carica1Click();
    // Also proves that the dialog was found: with an empty list the two checks for missing English
    // texts would pass by themselves.
    EXPECT_TRUE(texts.contains("Annulla")) << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains("Cancel")) << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains("Look in:")) << texts.join('|').toStdString();
}

TEST_F(AppTest, StoreArraysThatCannotBeHadEndTheProgramWithCode3) {
    // Refuses the store's arrays alone; other allocations asked through the hook succeed, so the
    // failure comes at a known step.
    SetAllocationFailureHook([](StoreAllocation a) { return a == StoreAllocation::Arrays; });
    WriteIni("[Opzioni]\r\nLavoroPath=" + work + "\r\n");
    Start();
    // The code is recorded instead of ending the process, which is why the test can go on after
    // Start.
    EXPECT_EQ(endCodes, std::vector<int>{3});
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.lastText(),
              "Non c'\xE8 sufficiente memoria:\r\nchiudi qualche applicazione e\r\nriprova");
    EXPECT_FALSE(fs::exists(work + "cache")); // stopped before anything else
}

TEST(ProgramEnd, WithoutAHookTheProcessEndsWithTheCode) {
    // The threadsafe style runs the test program again for the child process instead of going on
    // from a fork, which matters when Qt may have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // EndProgram does not return without a hook, so it runs in a child process whose exit code is
    // compared. The empty pattern accepts whatever the child wrote to its error output.
    EXPECT_EXIT(EndProgram(2), ::testing::ExitedWithCode(2), "");
    EXPECT_EXIT(EndProgram(3), ::testing::ExitedWithCode(3), "");
}

TEST_F(AppTest, NeedhelpShowsReaderViewWithAnEmptyHypertext) {
    WriteIni("[Opzioni]\r\nLavoroPath=" + work + "\r\n[DefaultFile]\r\nFile1=/nowhere/a.kvx\r\n");
    // The editor's own executable with this argument gives ReaderView, a mode apart from the
    // ReaderProgram that the name tavord selects. The document named in the settings is not
    // opened, so its path stays empty.
    TfPrinc& w = Start("tavoedit", {"needhelp"});
    EXPECT_EQ(ProgramMode, ReaderView);
    EXPECT_EQ(w.DocumentPath(), "");
    EXPECT_EQ(ObjectStore.Count(testoHtml), 1);
    EXPECT_FALSE(fEditt->isVisible());
    EXPECT_FALSE(Find("PAvInd")->isVisible());
}

TEST_F(AppTest, AnArgumentMovesTheWindowsDown) {
    WriteIni("[Opzioni]\r\nLavoroPath=" + work +
             "\r\n[EditPos]\r\nTop=40\r\nLeft=50\r\n"
             "[ToolPos]\r\nTop=5\r\nLeft=6\r\n");
    TfPrinc& w = Start("tavoedit", {"needhelp"});
    // Both windows are moved down by 20: 40 becomes 60 for the main window and 5 becomes 25 for
    // the tool window.
    EXPECT_EQ(w.y(), 60);
    EXPECT_EQ(fEditt->y(), 25);
}

// The folder found here is one whose files may be deleted, so just an absolute path gives one.
// Backslashes count as slashes, the closing slash is optional and ".." is resolved, so
// "/a/b/../c/" gives "/a/c/cache". Empty and relative paths give nothing, and so does one with a
// drive letter, which is not absolute here.
TEST(CacheFolder, OnlyTheWorkFoldersOwnCache) {
    struct Case {
        const char* lavoro;
        const char* cache; // nullptr: nothing is touched
    } cases[] = {{"/home/u/kvx/", "/home/u/kvx/cache"},
                 {"/home/u/kvx", "/home/u/kvx/cache"},
                 {"\\home\\u\\kvx\\", "/home/u/kvx/cache"},
                 {"/a/b/../c/", "/a/c/cache"},
                 {"", nullptr},
                 {"kvx/", nullptr},
                 {"c:\\kvx\\", nullptr},
                 {".", nullptr}};
    for (const Case& c : cases) {
        auto got = CacheFolderOf(c.lavoro);
        if (c.cache) {
            EXPECT_EQ(got.value_or("<none>"), c.cache) << c.lavoro;
        } else EXPECT_FALSE(got) << c.lavoro << " gave " << *got;
    }
}

TEST_F(AppTest, StartAndCloseEmptyOnlyTheCacheFolder) {
    ASSERT_TRUE(MakeOwnedFolder(work + "cache")); // as an earlier run made it
    // The unnamed stream is closed at the end of the statement, so the file is complete on disk
    // before the program starts.
    std::ofstream(work + "cache/old.htm") << "x";
    std::ofstream(work + "keep.kvx") << "doc";
    fs::create_directories(dir / "elsewhere");
    std::ofstream(dir / "elsewhere" / "precious") << "p";
    TfPrinc& w = Start();
    // The start empties the folder but has it ready for use; the close removes it altogether,
    // while the document beside it stays.
    EXPECT_TRUE(fs::is_directory(work + "cache"));
    EXPECT_FALSE(fs::exists(work + "cache/old.htm"));
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(fs::exists(work + "cache"));
    EXPECT_TRUE(fs::exists(work + "keep.kvx"));
    EXPECT_TRUE(fs::exists(dir / "elsewhere" / "precious"));
}

TEST_F(AppTest, ACacheFolderTheProgramDidNotMakeKeepsItsFiles) {
    // The work folder set to a folder of the user's, which has a "cache" of its own.
    fs::create_directories(work + "cache");
    std::ofstream(work + "cache/mine.htm") << "mine";
    TfPrinc& w = Start();
    EXPECT_TRUE(fs::exists(work + "cache/mine.htm"));
    EXPECT_TRUE(w.close());
    // Checked a second time because the close clears the cache on its own, apart from the start.
    EXPECT_TRUE(fs::exists(work + "cache/mine.htm"));
}

// A data folder so long that the work folder in it does not fit its setting: cut to 127
// characters it would be the data folder itself, or a sibling folder the cut invents.
TEST_F(AppTest, ALongDataFolderIsUsedWholeAndNothingBesideItIsTouched) {
    for (size_t cutAt : {size_t(0), size_t(3)}) { // at the separator; inside "tavo"
        SCOPED_TRACE(cutAt);
        const fs::path parent = dir / ("d" + std::to_string(cutAt));
        // Makes the data folder's path 126 - cutAt characters long. With 0 it has 126, so
        // character 127 is the separator after it. With 3 it has 123, and the cut leaves "/tav",
        // the name of a sibling. The value is unsigned, so the parent's path must be short enough
        // to leave room.
        const size_t room = 126 - cutAt - parent.string().size() - 1;
        const fs::path data = parent / std::string(room, 'l');
        // Confirms that the full path reaches the limit of 127; it is 132 characters long in the
        // first round and 129 in the second.
        ASSERT_EQ((data.string() + "/tavo/").substr(0, 127).size(), 127u);
        fs::create_directories(data / "cache");
        std::ofstream(data / "cache" / "mine.txt") << "the user's";
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        // No LavoroPath is given, so the program has to build it from XDG_DATA_HOME, which must
        // therefore be set before Start.
        WriteIni("[Opzioni]\r\n");

        TfPrinc& w = Start();
        EXPECT_EQ(ProgramSettings.LavoroPath, data.string() + "/tavo/");
        EXPECT_TRUE(fs::is_directory(data / "tavo" / "cache"));
        EXPECT_TRUE(w.close());
        EXPECT_TRUE(fs::exists(data / "cache" / "mine.txt"));
        std::set<std::string> beside;
        for (const auto& e : fs::directory_iterator(data)) beside.insert(e.path().filename());
        // The exact set also catches a "tav" folder that a shortened path would have created.
        EXPECT_EQ(beside, (std::set<std::string>{"cache", "tavo"}));
        // Not written cut: the next start finds the same folder again.
        EXPECT_EQ(ProfileFile(Ini()).ReadString("Opzioni", "LavoroPath", "none"), "none");
        DestroyStartupForms();
        // The close normally frees the arrays already, so they are freed here only if they are
        // still held; the next round starts from an empty store.
        if (ObjectStore.HasArrays()) ObjectStore.FreeArrays();
    }
}

TEST_F(AppTest, AKilledInstancesFolderIsGoneAfterTheNextStart) {
    fs::create_directories(work);
    // Two instances share the work folder, each with a folder of its own. Just one is killed, so
    // the start has to tell a dead instance's folder from one still in use.
    OtherInstance killed(work), running(work);
    killed.Kill();
    // Makes sure the killed instance left its folder behind; otherwise the check after the start
    // would prove nothing.
    ASSERT_TRUE(fs::exists(killed.folder() + "/estratto.bin"));
    TfPrinc& w = Start();
    EXPECT_FALSE(fs::exists(killed.folder()));
    EXPECT_TRUE(fs::exists(running.folder() + "/estratto.bin"));
    EXPECT_TRUE(w.close());
}

TEST_F(AppTest, AWorkFolderSettingThatIsNoFolderDeletesNothing) {
    // Relative to where the program runs: the program's own folder holds a "cache".
    fs::path cwd = fs::current_path();
    fs::current_path(dir.path());
    fs::create_directories("cache");
    std::ofstream("cache/user-file") << "u";
    // An empty value with "cache" added would name the folder just made in the current directory.
    // The default work folder must be taken instead.
    WriteIni("[Opzioni]\r\nLavoroPath=\r\n");
    TfPrinc& w = Start();
    EXPECT_EQ(ProgramSettings.LavoroPath, DefaultLavoroPath());
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(fs::exists("cache/user-file"));
    fs::current_path(cwd);
}

TEST_F(AppTest, ACacheThatIsALinkIsNotFollowed) {
    fs::create_directories(work);
    fs::create_directories(dir / "target");
    std::ofstream(dir / "target" / "f") << "f";
    // The link stands exactly where the program looks for its cache. Emptying through it would
    // delete the file in the target, so that file is checked after both the start and the close
    // have run.
    fs::create_directory_symlink(dir / "target", work + "cache");
    TfPrinc& w = Start();
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(fs::exists(dir / "target" / "f"));
}

} // namespace
} // namespace tavo::test
