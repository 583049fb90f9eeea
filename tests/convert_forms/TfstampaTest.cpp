// The print and export dialog and its folder chooser, driven with the mouse at the
// controls' places and with the keys: choosing pages, the next hundred, finding a page,
// exporting a file a page into a folder chosen in the chooser, cancelling, the help
// compiler started on the project.
#include "convert/forms/Tfstampa.h"
#include "convert/forms/Tfpath.h"

#include "convert/forms/PagePreview.h"
#include "document/DocumentHeader.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"
#include "platform/DirectoryList.h"
#include "platform/Text.h"

#include "ModalDriver.h"
#include "RecordingEditorApplication.h"
#include "Screenshots.h"
#include "ScriptedMessageSink.h"
#include "TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace tavo {
namespace {

using namespace tavo::test;
using ::testing::ElementsAre;
namespace fs = std::filesystem;

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

void ClickRow(QListWidget* list, int row) {
    list->scrollToItem(list->item(row));
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

class TfstampaTest : public ::testing::Test {
protected:
    TfstampaTest() {
        EXPECT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
        saved_ = ProgramSettings;
        savedType_ = ExportType;
    }
    ~TfstampaTest() override {
        ResetDocument();
        ProgramSettings = saved_;
        ExportType = savedType_;
    }
    void Pages(int n) {
        for (int i = 0; i < n; ++i) {
            const int32_t p = AllocObjectSlot(testoHtml);
            ObjectStore.Page(p).Status = 0;
            ObjectStore.Page(p).Title.assign("Pagina " + std::to_string(i));
            ObjectStore.Page(p).SetStoredText("Testo della pagina " + std::to_string(i) + "<BR>" +
                                              '\0');
        }
    }
    std::unique_ptr<Tfstampa> Open(StampaPanel panel, int32_t current = 0) {
        auto d = std::make_unique<Tfstampa>(panel, editors.application);
        d->CurrentPage = current;
        d->RunSaveDialog = [this](const ExportSaveRequest& r) {
            saveRequests.push_back(r);
            return saveAnswer;
        };
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }

    ScriptedMessageSink boxes;
    RecordingEditorApplication editors;
    TempDir dir;
    std::vector<ExportSaveRequest> saveRequests;
    std::optional<std::string> saveAnswer;
    TProgramSettings saved_;
    int savedType_ = 0;
};

TEST_F(TfstampaTest, PagesAreChosenFoundAndTakenAHundredAtATime) {
    Pages(250);
    auto d = Open(StampaPanel::Print, 5);
    EXPECT_EQ(d->windowTitle(), "Stampa");
    EXPECT_TRUE(d->PStampa->isVisible());
    EXPECT_FALSE(d->Pesporta->isVisible());
    // The page the user is on is chosen and previewed.
    EXPECT_THAT(d->SelectedPages(), ElementsAre(5));
    EXPECT_EQ(d->KVPreview1->ShownPage(), 5);
    SaveScreenshot(*d, "Tfstampa_print");

    ClickAt(d->Btutto);
    std::vector<int32_t> next;
    for (int i = 6; i <= 105; ++i) next.push_back(i);
    EXPECT_EQ(d->SelectedPages(), next);
    EXPECT_EQ(FromQString(d->Btutto->text()), "&Prossime 100");
    ClickAt(d->Btutto);
    for (int& i : next) i += 100;
    EXPECT_EQ(d->SelectedPages(), next);

    // A click on a page adds it and previews it.
    ClickRow(d->LNomeOgg, 3);
    EXPECT_EQ(d->SelectedPages().front(), 3);
    EXPECT_EQ(d->KVPreview1->ShownPage(), 3);

    // Enter in the search box finds the next page by name and never prints.
    QTest::mouseClick(d->Etitolo, Qt::LeftButton);
    QTest::keyClicks(d->Etitolo, "gina 24");
    QTest::keyClick(d->Etitolo, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->LNomeOgg->currentRow(), 24);
    EXPECT_EQ(d->KVPreview1->ShownPage(), 24);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();
    QTest::keyClick(d->LNomeOgg, Qt::Key_Down);
    EXPECT_EQ(d->KVPreview1->ShownPage(), 25);

    // "Modo trasparente 1" is kept for the next print when the dialog closes.
    ClickAt(d->Ctra);
    ClickAt(d->BChiudi);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(ProgramSettings.StampaTras1);
}

TEST_F(TfstampaTest, AllAndNoneOnTheExportPanel) {
    Pages(150);
    auto d = Open(StampaPanel::Export);
    EXPECT_EQ(d->windowTitle(), "Esporta");
    SaveScreenshot(*d, "Tfstampa_export");
    ClickAt(d->Btutto);
    EXPECT_EQ(d->SelectedPages().size(), 150u);
    EXPECT_EQ(FromQString(d->Btutto->text()), "&Nessuna");
    ClickAt(d->Btutto);
    EXPECT_TRUE(d->SelectedPages().empty());
    EXPECT_EQ(FromQString(d->Btutto->text()), "&Tutte");

    // Without the preview the window ends before it; with it, it comes back.
    const int wide = d->width();
    ClickAt(d->CBAnteprima);
    EXPECT_FALSE(d->KVPreview1->isVisible());
    EXPECT_EQ(d->width(), d->KVPreview1->x() - 8);
    ClickAt(d->CBAnteprima);
    EXPECT_EQ(d->width(), wide);
    EXPECT_TRUE(d->KVPreview1->isVisible());
}

TEST_F(TfstampaTest, OneFileAPageIntoTheFolderChosenInTheChooser) {
    Pages(10);
    auto d = Open(StampaPanel::Export);
    d->CBtipo->setCurrentIndex(PlainText);
    d->CBtipoChange(PlainText);
    ClickAt(d->COneFile);
    EXPECT_FALSE(d->COneFile->isChecked());
    ClickRow(d->LNomeOgg, 0); // the shown page off again
    ClickRow(d->LNomeOgg, 3);
    ClickRow(d->LNomeOgg, 7);
    ASSERT_THAT(d->SelectedPages(), ElementsAre(3, 7));

    const fs::path target = dir / "esportati";
    ModalDriver modal;
    modal.Then([&](QWidget* w) {
        auto* chooser = qobject_cast<Tfpath*>(w);
        ASSERT_TRUE(chooser);
        EXPECT_EQ(FromQString(chooser->windowTitle()), "Destinazione per i files esportati:");
        // The notes below the list are for the HTML export only.
        EXPECT_GT(chooser->Label4->y(), chooser->height());
        SaveScreenshot(*chooser, "Tfpath");
        chooser->Etitolo->clear();
        QTest::keyClicks(chooser->Etitolo, QString::fromStdString(target.string()));
        ClickAt(chooser->Bok);
    });
    ClickAt(d->BEsporta);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_THAT(FilesIn(target), ElementsAre("f_3.ASC", "f_7.ASC"));
    EXPECT_EQ(ExportType, PlainText);
}

TEST_F(TfstampaTest, CancellingTheChoiceOfTheFileOrFolderKeepsTheDialogOpen) {
    Pages(3);
    auto d = Open(StampaPanel::Export);
    d->CBtipo->setCurrentIndex(RtfDocument);
    d->CBtipoChange(RtfDocument);
    ClickAt(d->BEsporta);
    ASSERT_EQ(saveRequests.size(), 1u);
    EXPECT_EQ(saveRequests[0].title, "Nome file esportato:");
    EXPECT_EQ(saveRequests[0].filter, "File RTF (*.rtf)|*.rtf");
    EXPECT_EQ(saveRequests[0].defaultExt, "RTF");
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->Panel1->isEnabled());

    // The HTML export never writes one file; its chooser is the tall one.
    d->CBtipo->setCurrentIndex(HtmlPages);
    d->CBtipoChange(HtmlPages);
    EXPECT_FALSE(d->COneFile->isChecked());
    EXPECT_FALSE(d->COneFile->isEnabled());
    ModalDriver modal;
    modal.Then([&](QWidget* w) {
        auto* chooser = qobject_cast<Tfpath*>(w);
        ASSERT_TRUE(chooser);
        EXPECT_TRUE(chooser->Label4->isVisible());
        EXPECT_LE(chooser->Label5->geometry().bottom(), chooser->height());
        SaveScreenshot(*chooser, "Tfpath_html");
        ClickAt(chooser->Button2);
    });
    ClickAt(d->BEsporta);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->Panel1->isEnabled());
    EXPECT_TRUE(FilesIn(dir.path()).empty());

    // The help export always writes one file.
    d->CBtipo->setCurrentIndex(RtfHelpSource);
    d->CBtipoChange(RtfHelpSource);
    EXPECT_TRUE(d->COneFile->isChecked());
    EXPECT_FALSE(d->COneFile->isEnabled());
    ClickAt(d->BChiudi);
    EXPECT_FALSE(d->isVisible());
}

TEST_F(TfstampaTest, AFileThatCannotBeWrittenIsToldAndTheDialogStaysOpen) {
    Pages(2);
    saveAnswer = (dir / "missing" / "tutto.asc").string();
    auto d = Open(StampaPanel::Export);
    d->CBtipo->setCurrentIndex(PlainText);
    d->CBtipoChange(PlainText);
    ClickAt(d->BEsporta);
    EXPECT_EQ(boxes.lastText(), "Errore in scrittura");
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->Pinterr->isVisible());
    EXPECT_TRUE(d->Panel1->isEnabled());
}

TEST_F(TfstampaTest, TheHelpCompilerIsStartedOnTheProjectWhenTheUserAgrees) {
    Pages(2);
    DocHeader.Title.assign("Guida");
    // A stand-in compiler: it writes down its arguments.
    const fs::path script = dir / "hcp stand-in.sh";
    const fs::path seen = dir / "arguments";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << seen.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    ProgramSettings.HcpPath = "\"" + script.string() + "\"";
    saveAnswer = (dir / "out" / "manual.v2.rtf").string();
    fs::create_directories(dir / "out");
    std::ofstream(dir / "out" / "manual.hlp") << "another help file";

    auto d = Open(StampaPanel::Export);
    d->CBtipo->setCurrentIndex(RtfHelpSource);
    d->CBtipoChange(RtfHelpSource);
    boxes.answer(IDYES);
    ClickAt(d->BEsporta);
    EXPECT_FALSE(d->isVisible());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, MessageKind::YesNo);
    EXPECT_THAT(FilesIn(dir / "out"), ElementsAre("manual.hlp", "manual.v2.HPJ", "manual.v2.rtf"));
    for (int i = 0; i < 100 && !fs::exists(seen); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(seen);
    std::string argument;
    std::getline(in, argument);
    EXPECT_EQ(argument, (dir / "out" / "manual.v2.HPJ").string());
}

} // namespace
} // namespace tavo
