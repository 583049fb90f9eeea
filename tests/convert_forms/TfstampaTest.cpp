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
#include "MouseAtPlace.h"
#include "RecordingEditorApplication.h"
#include "Screenshots.h"
#include "ScriptedMessageSink.h"
#include "TempDir.h"
#include "Tools.h"

#include "convert/forms/PrinterDevice.h"
#include "convert/forms/PrinterSetup.h"
#include "document/ImageCache.h"
#include "document/KvxFile.h"
#include "platform/PictureFile.h"

#include <QPrinter>
#include <regex>
#include <stdexcept>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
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
    ASSERT_TRUE(ChooseComboEntry(d->CBtipo, PlainText));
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
    ASSERT_TRUE(ChooseComboEntry(d->CBtipo, RtfDocument));
    ClickAt(d->BEsporta);
    ASSERT_EQ(saveRequests.size(), 1u);
    EXPECT_EQ(saveRequests[0].title, "Nome file esportato:");
    EXPECT_EQ(saveRequests[0].filter, "File RTF (*.rtf)|*.rtf");
    EXPECT_EQ(saveRequests[0].defaultExt, "RTF");
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->Panel1->isEnabled());

    // The HTML export never writes one file; its chooser is the tall one.
    ASSERT_TRUE(ChooseComboEntry(d->CBtipo, HtmlPages));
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
    ASSERT_TRUE(ChooseComboEntry(d->CBtipo, RtfHelpSource));
    EXPECT_TRUE(d->COneFile->isChecked());
    EXPECT_FALSE(d->COneFile->isEnabled());
    ClickAt(d->BChiudi);
    EXPECT_FALSE(d->isVisible());
}

TEST_F(TfstampaTest, AFileThatCannotBeWrittenIsToldAndTheDialogStaysOpen) {
    Pages(2);
    saveAnswer = (dir / "missing" / "tutto.asc").string();
    auto d = Open(StampaPanel::Export);
    ASSERT_TRUE(ChooseComboEntry(d->CBtipo, PlainText));
    ClickAt(d->BEsporta);
    EXPECT_EQ(boxes.lastText(), "Errore in scrittura");
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->Pinterr->isVisible());
    EXPECT_TRUE(d->Panel1->isEnabled());
}

TEST_F(TfstampaTest, TheHelpCompilerIsStartedOnTheProjectWhenTheUserAgrees) {
    Pages(2);
    DocHeader.Title.assign("Guida");
    // A stand-in compiler: it writes down its arguments, and renames the file into place
    // only once they are written, so the test never reads it half done.
    const fs::path script = dir / "hcp stand-in.sh";
    const fs::path seen = dir / "arguments";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << seen.string()
                          << ".part' && mv '" << seen.string() << ".part' '" << seen.string()
                          << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    ProgramSettings.HcpPath = "\"" + script.string() + "\"";
    saveAnswer = (dir / "out" / "manual.v2.rtf").string();
    fs::create_directories(dir / "out");
    std::ofstream(dir / "out" / "manual.hlp") << "another help file";

    auto d = Open(StampaPanel::Export);
    ASSERT_TRUE(ChooseComboEntry(d->CBtipo, RtfHelpSource));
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

// Printing into a PDF file through the program's printer, the print button pressed with the
// mouse; what the PDF holds is read back by poppler's tools.
class TfstampaPrintTest : public TfstampaTest {
protected:
    TfstampaPrintTest() {
        Printer().setOutputFormat(QPrinter::PdfFormat);
        Printer().setOutputFileName(QString::fromStdString(pdf.string()));
    }
    ~TfstampaPrintTest() override { Printer().setOutputFileName(QString()); }
    // The program's printer, the print module's beside the test program.
    static QPrinter& Printer() {
        PrinterDevice* printer = ProgramPrinter();
        if (!printer) throw std::runtime_error("no print module beside the test program");
        return dynamic_cast<QPrinter&>(printer->Device());
    }
    // Prints the chosen pages; pdfinfo's page count, or -1.
    int Print(Tfstampa& d, bool savePaper) {
        if (d.CBrisparmia->isChecked() != savePaper) ClickAt(d.CBrisparmia);
        fs::remove(pdf);
        ClickAt(d.BStampa);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.BStampa->isEnabled());
        EXPECT_FALSE(d.Pinterr->isVisible());
        const fs::path info = dir / "info.txt";
        if (RunTool({"pdfinfo", pdf.string()}, "", info.string()) != 0) return -1;
        std::ifstream in(info);
        std::string title;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("Title:", 0) == 0)
                lastTitle = line.substr(line.find_first_not_of(' ', 6));
            if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
        }
        return -1;
    }
    std::string Text() {
        const fs::path text = dir / "text.txt";
        EXPECT_EQ(RunTool({"pdftotext", "-layout", pdf.string(), text.string()}), 0);
        std::ifstream in(text);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    // Headers as pdftotext lays them out (it widens the blanks between their parts).
    static int Headers(const std::string& text, const std::string& pattern) {
        const std::regex r(pattern);
        return int(std::distance(std::sregex_iterator(text.begin(), text.end(), r),
                                 std::sregex_iterator()));
    }
    fs::path pdf = dir / "stampa.pdf";
    std::string lastTitle;
};

TEST_F(TfstampaPrintTest, ThirtyPagesOnTheirOwnSheetsOrSharingThem) {
    if (RunTool({"sh", "-c", "command -v pdfinfo"}) != 0) GTEST_SKIP() << "poppler-utils missing";
    Pages(30);
    auto d = Open(StampaPanel::Print);
    d->DocumentPath = "/home/utente/corso.kvx";
    // The image scale follows the printer: a 1,200-dot printer takes an inch for 100 pixels.
    EXPECT_NEAR(d->Escala->value(), Printer().resolution(), Printer().resolution() / 10);
    ClickAt(d->Btutto);
    ASSERT_EQ(d->SelectedPages().size(), 30u);

    EXPECT_EQ(Print(*d, false), 30);
    EXPECT_EQ(lastTitle, "TAVOStampa:-)/home/utente/corso.kvx");
    std::string text = Text();
    for (int sheet : {1, 2, 17, 30})
        EXPECT_EQ(Headers(text, "Pag\\." + std::to_string(sheet) + " +\"Pagina " +
                                    std::to_string(sheet - 1) + "\"\\(" +
                                    std::to_string(sheet - 1) +
                                    "\\) +\\[/home/utente/corso\\.kvx\\]"),
                  1)
            << sheet;
    EXPECT_EQ(Count(text, "qvz* :-)"), 0);
    EXPECT_EQ(Count(text, "Testo della pagina 29"), 1);

    // Sharing sheets: short pages go below one another, their headers without a number.
    const int shared = Print(*d, true);
    EXPECT_GT(shared, 0);
    EXPECT_LT(shared, 10);
    text = Text();
    EXPECT_EQ(Headers(text, "Pag\\.[0-9]+ +\""), shared);
    // The others' headers have no number; their "qvz* :-)" lies past the paper's edge once
    // the path is long, as it did.
    EXPECT_EQ(Headers(text, "\n +\"Pagina [0-9]+\"\\([0-9]+\\) +\\["), 30 - shared);
    EXPECT_GT(Count(text, "qvz* :-)"), 0);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(Count(text, "Testo della pagina " + std::to_string(i) + "\n"), 1) << i;

    // Nothing chosen: no job at all.
    ClickAt(d->Btutto);
    ASSERT_TRUE(d->SelectedPages().empty());
    EXPECT_EQ(Print(*d, true), -1);
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(TfstampaPrintTest, TheSampleHypertextOnPaper) {
    if (RunTool({"sh", "-c", "command -v pdftoppm"}) != 0) GTEST_SKIP() << "poppler-utils missing";
    ProgramSettings.LavoroPath = dir.path().string() + "/";
    PictureFileLoader pictures;
    PictureLoader* previous = SetPictureLoader(&pictures);
    const std::string sample = std::string(TAVO_BINARY_DIR) + "/samples/sample.kvx";
    ASSERT_EQ(LoadDocument(sample, 0), 1);
    auto d = Open(StampaPanel::Print);
    d->DocumentPath = sample;
    ClickAt(d->Btutto);
    EXPECT_EQ(Print(*d, false), 4);
    const std::string text = Text();
    EXPECT_EQ(Headers(text, "Pag\\.1 +\"Copertina\"\\(0\\)"), 1);
    EXPECT_EQ(Headers(text, "Pag\\.3 +\"Una tabella\"\\(2\\)"), 1);
    EXPECT_EQ(Count(text, "Benvenuti"), 1);
    EXPECT_EQ(Count(text, "Buona lettura!"), 1);
    // Two sheets as pictures, to look at.
    const fs::path shots = fs::path(TAVO_BINARY_DIR) / "screenshots";
    fs::create_directories(shots);
    EXPECT_EQ(RunTool({"pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "2", pdf.string(),
                       (shots / "print_sample").string()}),
              0);
    fs::copy_file(pdf, shots / "print_sample.pdf", fs::copy_options::overwrite_existing);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();
    ResetDocument();
    SetPictureLoader(previous);
}

} // namespace
} // namespace tavo
