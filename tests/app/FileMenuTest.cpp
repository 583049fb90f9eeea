// The File menu through the real main window: new, open, save, save as, and the
// questions that keep a modified document from being lost.
#include "AppFixture.h"

#include "app/ProgramMode.h"
#include "document/DocumentHeader.h"
#include "platform/core/ProfileFile.h"

#include <QAction>
#include <QTest>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// Menu actions are found by object name and triggered on a started main window, while a queue
// stands in for the file dialog. Each dialog request is recorded in requests and takes the front
// entry of answers, and sink supplies the message box replies and collects the boxes shown.
// Replies must be queued before the action is triggered, because they are consumed while it runs.
// The results are then read from the window's path, title and modified flag and from the global
// page store and mode.
class FileMenuTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Start();
        // The callback is set on this one window, so it follows Start. Tests that destroy the
        // startup forms and start again open no file dialog afterwards.
        fPrinc->RunFileDialog = [this](const FileDialogRequest& r) {
            requests.push_back(r);
            // An empty optional means the dialog was cancelled. A queue that has run dry therefore
            // also cancels instead of waiting for a user.
            std::optional<std::string> answer;
            if (!answers.empty()) {
                answer = answers.front();
                answers.erase(answers.begin());
            }
            return answer;
        };
    }
    void Trigger(const char* name) { Find<QAction>(name)->trigger(); }
    // A second page, so a document can be told from a new one.
    void AddPage() {
        // The slot goes straight into the store, so the modified flag below is set by hand. On a
        // new document, which has page 0 only, p is 1.
        int32_t p = AppendObjectSlot(testoHtml);
        ObjectStore.Page(p).Status = 0;
        ObjectStore.Page(p).Title.assign("Seconda");
        fPrinc->DocumentModified = 1;
    }
    // Leaves one entry in requests, so the next dialog a test opens is requests[1]. The save must
    // succeed for the returned path to be usable.
    std::string SavedDocument() {
        std::string path = (dir / "corso.kvx").string();
        AddPage();
        answers.push_back(path);
        Trigger("Salvacome1");
        return path;
    }

    std::vector<FileDialogRequest> requests;
    std::vector<std::optional<std::string>> answers;
};

TEST_F(FileMenuTest, SaveOfANeverSavedDocumentAsksForAName) {
    AddPage();
    answers.push_back(std::nullopt); // cancelled
    Trigger("Salva1");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].title, "Salva struttura in KVX");
    EXPECT_EQ(requests[0].filter, "File KVX (*.kvx)|*.kvx");
    // Cancelling must leave the document both modified and unnamed, or the second Save would not
    // ask again.
    EXPECT_EQ(fPrinc->DocumentModified, 1);
    EXPECT_EQ(fPrinc->DocumentPath(), "");

    std::string path = (dir / "corso.kvx").string();
    answers.push_back(path);
    Trigger("Salva1");
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fPrinc->DocumentPath(), path);
    EXPECT_EQ(fPrinc->DocumentModified, 0);
    EXPECT_EQ(fPrinc->windowTitle(), "TAVOedit-corso.kvx");

    // Now it has a name: Save writes there without asking.
    fPrinc->DocumentModified = 1;
    Trigger("Salva1");
    // Still two: the cancelled dialog and the accepted one.
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(fPrinc->DocumentModified, 0);
}

// The pages visited before the first save are this file's pages once it is saved:
// Back goes to them without asking to load another hypertext.
TEST_F(FileMenuTest, TheFirstSaveNamesThePagesVisitedBefore) {
    TfPrinc& w = *fPrinc;
    AddPage();
    w.ShowPage(1, true, true, false);
    // An entry is "tavo:", the document path, a space and the page number. With no path yet,
    // nothing stands between the colon and the space.
    ASSERT_EQ(w.PageHistory, (std::vector<std::string>{"tavo: 0", "tavo: 1"}));
    const std::string path = (dir / "nuovo.kvx").string();
    answers.push_back(path);
    Trigger("Salvacome1");
    EXPECT_EQ(w.PageHistory,
              (std::vector<std::string>{"tavo:" + path + " 0", "tavo:" + path + " 1"}));
    // Page 1 is on show, so Back leads to page 0, through an entry that now carries the saved
    // path.
    w.BPrecedenteClick();
    QTest::qWait(200);
    EXPECT_EQ(CurrentPage, 0);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
    EXPECT_EQ(w.DocumentPath(), path);

    // A new document's pages go with it when another document takes its place.
    w.Nuovo1Click();
    AddPage();
    w.ShowPage(1, true, true, false);
    EXPECT_EQ(w.PageHistory.back(), "tavo: 1");
    // Without this, Open would first ask about the unsaved page, and no reply is queued for that.
    w.DocumentModified = 0;
    answers.push_back(path);
    Trigger("Carica1");
    EXPECT_EQ(w.PageHistory.back(), "tavo:" + path + " 0");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "tavo: 1" gives 0, while an entry with a path gives npos.
    for (const std::string& entry : w.PageHistory) EXPECT_NE(entry.rfind("tavo: ", 0), 0u) << entry;
}

TEST_F(FileMenuTest, OpenBringsBackWhatWasSaved) {
    std::string path = SavedDocument();
    // No question is expected here, because the save cleared the modified flag.
    Trigger("Nuovo1");
    EXPECT_EQ(ObjectStore.Count(testoHtml), 1);
    EXPECT_EQ(fPrinc->windowTitle(), "TAVO-new");
    EXPECT_EQ(fPrinc->DocumentPath(), "");

    answers.push_back(path);
    Trigger("Carica1");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[1].save);
    EXPECT_EQ(requests[1].title, "Carica file KVX");
    EXPECT_EQ(ObjectStore.Count(testoHtml), 2);
    EXPECT_EQ(ObjectStore.Page(1).Title.str(), "Seconda");
    EXPECT_EQ(fPrinc->DocumentPath(), path);
    EXPECT_EQ(fPrinc->windowTitle(), "TAVOedit-corso.kvx");
    EXPECT_EQ(ProgramMode, EditorMode);
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(FileMenuTest, NewGivesOneEmptyPageInEditorMode) {
    AddPage();
    fPrinc->DocumentModified = 0;
    // Set directly, so that the return to EditorMode below can only come from New.
    ProgramMode = ReaderView;
    Trigger("Nuovo1");
    EXPECT_EQ(ObjectStore.Count(testoHtml), 1);
    EXPECT_EQ(ObjectStore.Page(0).Status, 0);
    EXPECT_EQ(ProgramMode, EditorMode);
    EXPECT_EQ(DocHeader.ReadOnly, 0);
    EXPECT_EQ(fPrinc->windowTitle(), "TAVO-new");
}

TEST_F(FileMenuTest, NewAndOpenAskBeforeDroppingAModifiedDocumentInEveryMode) {
    // Each pass ends with New accepted, which leaves one page; AddPage then makes two again for
    // the next mode.
    for (TProgramMode mode : {EditorMode, ReaderView, WebBrowsing}) {
        AddPage();
        ProgramMode = mode;
        sink.answer(IDNO);
        Trigger("Nuovo1");
        sink.answer(IDNO);
        Trigger("Carica1");
        EXPECT_EQ(ObjectStore.Count(testoHtml), 2) << "mode " << int(mode);
        // The No came before any file dialog was opened.
        EXPECT_TRUE(requests.empty());
        ASSERT_EQ(sink.shown.size(), 2u);
        EXPECT_EQ(sink.shown[0].text,
                  "Non hai salvato il file attuale:\r\nSei sicuro di volerne creare uno nuovo?");
        EXPECT_EQ(sink.shown[1].text,
                  "Non hai salvato il file attuale:\r\nSei sicuro di volerne caricare uno nuovo?");
        sink.shown.clear();

        sink.answer(IDYES);
        Trigger("Nuovo1");
        EXPECT_EQ(ObjectStore.Count(testoHtml), 1);
        EXPECT_EQ(fPrinc->DocumentModified, 0);
        sink.shown.clear();
    }
}

TEST_F(FileMenuTest, OpenThatFailsLeavesANewHypertext) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Open reads them.
    std::ofstream(dir / "broken.kvx", std::ios::binary) << "not a document";
    answers.push_back((dir / "broken.kvx").string());
    Trigger("Carica1");
    EXPECT_FALSE(sink.shown.empty());
    EXPECT_EQ(ObjectStore.Count(testoHtml), 1);
    EXPECT_EQ(fPrinc->DocumentPath(), "");
    EXPECT_EQ(fPrinc->windowTitle(), "TAVO-new");
    EXPECT_TRUE(fPrinc->isVisible());
}

TEST_F(FileMenuTest, CloseGoesOnOnlyWhenTheDocumentWasReallySaved) {
    AddPage();
    // Yes, then the save dialog is cancelled: the program stays.
    sink.answer(IDYES);
    answers.push_back(std::nullopt);
    EXPECT_FALSE(fPrinc->close());
    EXPECT_TRUE(ObjectStore.HasArrays());

    // Yes, and the write fails: the program stays, the document with it.
    sink.answer(IDYES);
    // The parent folder does not exist, so the file cannot be created.
    answers.push_back((dir / "no-such-folder" / "x.kvx").string());
    EXPECT_FALSE(fPrinc->close());
    EXPECT_EQ(sink.lastText(), "Errore nella scrittura file");
    EXPECT_EQ(ObjectStore.Count(testoHtml), 2);
    EXPECT_EQ(fPrinc->DocumentModified, 1);

    // Yes, and the save succeeds: the program closes.
    std::string path = (dir / "ok.kvx").string();
    sink.answer(IDYES);
    answers.push_back(path);
    EXPECT_TRUE(fPrinc->close());
    EXPECT_TRUE(fs::exists(path));
    // This entry is what the next start reads to reopen the document.
    EXPECT_EQ(ProfileFile(Ini()).ReadString("DefaultFile", "File1", ""), path);
}

TEST_F(FileMenuTest, ReaderProgramNewEndsTheProgram) {
    // SetUp has already started the program, so those forms go before it is started under the
    // other name.
    DestroyStartupForms();
    Start("tavord");
    Find<QAction>("Nuovo1")->trigger(); // hidden in the menu; the command still ends the reader
    EXPECT_TRUE(fPrinc->Closed());
}

TEST_F(FileMenuTest, LastDocumentIsReopenedAtTheNextStart) {
    std::string path = SavedDocument();
    EXPECT_TRUE(fPrinc->close());
    DestroyStartupForms();
    Start();
    EXPECT_EQ(fPrinc->DocumentPath(), path);
    EXPECT_EQ(ObjectStore.Count(testoHtml), 2);
    EXPECT_EQ(fPrinc->windowTitle(), "TAVOedit-corso.kvx");
}

TEST_F(FileMenuTest, ALongDocumentPathIsKeptWholeAndNotWrittenCut) {
    fs::path deep = dir.path();
    // Four folders of 20 letters plus separators add 84 characters, enough to pass 79 wherever the
    // temporary folder lies.
    for (int i = 0; i < 4; ++i) deep /= std::string(20, char('a' + i));
    fs::create_directories(deep);
    std::string path = (deep / "corso.kvx").string();
    ASSERT_GT(path.size(), 79u);
    AddPage();
    answers.push_back(path);
    Trigger("Salvacome1");
    EXPECT_EQ(fPrinc->DocumentPath(), path);
    fPrinc->DocumentModified = 1;
    Trigger("Salva1");
    EXPECT_EQ(fPrinc->DocumentModified, 0);
    EXPECT_EQ(fs::directory_iterator(deep)->path(), path); // nothing written elsewhere
    EXPECT_TRUE(fPrinc->close());
    // The default "?" tells an entry stored as empty from one that is absent. A path this long is
    // left out whole, so the next start cannot look for a truncated name.
    EXPECT_EQ(ProfileFile(Ini()).ReadString("DefaultFile", "File1", "?"), "");
}

} // namespace
} // namespace tavo::test
