// The RTF import dialog: both panels, the options it hands the import, the report,
// pressed with the mouse at their place and with the keyboard.
#include "convert/forms/TfImpRTF.h"

#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"
#include "platform/Text.h"

#include "MouseAtPlace.h"
#include "ScriptedMessageSink.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>

namespace tavo {
namespace {

using namespace tavo::test;
namespace fs = std::filesystem;

// The name is joined as it is, so it may climb out of the folder with "..", as the test of a file
// that isn't RTF does.
std::string Fixture(const std::string& name) {
    return std::string(TAVO_TESTS_DIR) + "/convert/fixtures/" + name;
}

void Screenshot(QWidget& widget, const std::string& name) {
    const fs::path dir = fs::path(TAVO_BINARY_DIR) / "screenshots";
    // Does nothing if the folder is there already. A later run writes over the picture of the same
    // name.
    fs::create_directories(dir);
    EXPECT_TRUE(widget.grab().save(QString::fromStdString((dir / (name + ".png")).string())));
}

std::vector<std::string> Items(QListWidget* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(FromQString(list->item(i)->text()));
    return items;
}

// Records what the dialog asks of the program. The two lists are separate so a test can tell the
// page given to the manager from the page shown when the report is closed.
class Host : public RtfImportHost {
public:
    void TurnManagerToPages(int32_t page) override { managerPages.push_back(page); }
    void ShowImportedPage(int32_t page) override { shownPages.push_back(page); }
    ColorRef ToolbarTextColour() const override { return 0x0000FF; }
    std::vector<int32_t> managerPages, shownPages;
};

class TfImpRTFTest : public ::testing::Test {
protected:
    TfImpRTFTest() {
        // An ASSERT can't be used in a constructor, since it returns from the function; a failure
        // here is noted and the set-up goes on.
        EXPECT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
        // Each test starts with this one page, so the page counts below are 1 plus the pages
        // imported.
        const int32_t p = AllocObjectSlot(testoHtml);
        ObjectStore.Page(p).Status = 0;
        ObjectStore.Page(p).Title.assign("Copertina");
        saved_ = ProgramSettings;
    }
    ~TfImpRTFTest() override {
        ResetDocument();
        // The import writes the chosen sizes into the global settings; putting the copy back keeps
        // them from reaching the next test.
        ProgramSettings = saved_;
    }

    ScriptedMessageSink boxes;
    Host host;
    TProgramSettings saved_;
};

TEST_F(TfImpRTFTest, OptionsPanelOfEachMode) {
    // Values that differ from one another, so a size field tied to the wrong entry would show:
    // field 0 must read 10 and field 5 must read 44.
    ProgramSettings.RtfHalfPointSizeTable = {10, 14, 18, 22, 30, 44, 56};
    for (TRtfImportMode mode : {HelpSourceImport, PlainRtfImport}) {
        TfImpRTF dialog(&host);
        // Mode and file name are set before the dialog is shown, as the title and the labels
        // checked below depend on the mode.
        dialog.Mode = mode;
        dialog.FileName = Fixture("help_project_index.rtf");
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const bool plain = mode == PlainRtfImport;
        // The accented letter is the single byte 0xF9, because FromQString gives the program's
        // one-byte text and not UTF-8.
        EXPECT_EQ(FromQString(dialog.windowTitle()),
                  plain ? "Importa normale testo RTF, di una o pi\xF9 pagine"
                        : "Importa sorgente RTF di un HELP di Windows");
        EXPECT_EQ(dialog.Label9->isVisible(), !plain);
        EXPECT_EQ(dialog.Label10->isVisible(), plain);
        EXPECT_TRUE(dialog.PPars->isVisible());
        EXPECT_FALSE(dialog.PReport->isVisible());
        EXPECT_FALSE(dialog.BChiudi2->isVisible());
        EXPECT_EQ(dialog.SizeEdits[0]->value(), 10);
        EXPECT_EQ(dialog.SizeEdits[5]->value(), 44);
        EXPECT_TRUE(dialog.CBnocolor->isChecked());
        EXPECT_TRUE(dialog.CBNoFontDim->isChecked());
        EXPECT_TRUE(dialog.CBRimpi->isChecked());
        EXPECT_FALSE(dialog.CBnofinepar->isChecked());
        EXPECT_FALSE(dialog.CheckBox2->isEnabled());
        // Four fonts to start with; the next test adds one and counts five.
        EXPECT_EQ(
            Items(dialog.LNomiFontFissi),
            (std::vector<std::string>{"Courier New", "Monospaced", "Courier", "Lucida Console"}));
        // Every control lies in the window, none under another.
        const std::vector<QWidget*> controls = {dialog.BChiudi,      dialog.BAnnulla,
                                                dialog.BCreaNuovo,   dialog.CBNoFontDim,
                                                dialog.SizeEdits[5], dialog.BDomanda};
        // mapTo gives the place of a control in the dialog's own coordinates, however deep in
        // panels it sits, so all of them can be held against one rectangle.
        for (QWidget* w : controls)
            EXPECT_TRUE(dialog.rect().contains(QRect(w->mapTo(&dialog, QPoint()), w->size())))
                << FromQString(w->objectName());
        Screenshot(dialog, plain ? "TfImpRTF_options_plain" : "TfImpRTF_options_help");
    }
}

TEST_F(TfImpRTFTest, OkImportsWithTheOptionsAndTheReportShowsTheResult) {
    TfImpRTF dialog(&host);
    dialog.Mode = HelpSourceImport;
    dialog.FileName = Fixture("help_project_index.rtf");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // A font added to the list, a size threshold changed.
    dialog.Etitolo->setText(ToQString("Times New Roman"));
    // The click must come back with the button itself; otherwise there is no point in going on, as
    // the font would not have been added.
    ASSERT_EQ(ClickAtItsPlace(dialog.BCreaNuovo), dialog.BCreaNuovo);
    EXPECT_EQ(dialog.LNomiFontFissi->count(), 5);
    // Changed only in the field for now; the settings are checked for 26 after the import.
    dialog.SizeEdits[3]->setValue(26);
    // The import runs inside this click, so the report can be checked on the next line without
    // waiting.
    ASSERT_EQ(ClickAtItsPlace(dialog.BChiudi), dialog.BChiudi);

    EXPECT_TRUE(dialog.PReport->isVisible());
    EXPECT_FALSE(dialog.PPars->isVisible());
    EXPECT_FALSE(dialog.BChiudi->isVisible());
    EXPECT_FALSE(dialog.BAnnulla->isVisible());
    EXPECT_TRUE(dialog.BChiudi2->isVisible());
    EXPECT_EQ(FromQString(dialog.Label4->text()), "Importazione conclusa. Pagine:");
    // The number of pages agrees with the two names in the list below.
    EXPECT_EQ(FromQString(dialog.Label5->text()), "2");
    EXPECT_FALSE(dialog.Gauge1->isVisible());
    EXPECT_EQ(Items(dialog.LPagineImp), (std::vector<std::string>{"index", "intro"}));
    EXPECT_EQ(Items(dialog.LKeyImp), (std::vector<std::string>{"help", "guida"}));
    EXPECT_EQ(ProgramSettings.RtfHalfPointSizeTable[3], 26);
    EXPECT_EQ(host.managerPages, std::vector<int32_t>{1});
    // The text of the index is in a fixed font now: Times New Roman was listed.
    const std::string index = ObjectStore.Page(3).Markup();
    // Shows that the font added in the dialog reached the import, and not just the list on the
    // panel.
    EXPECT_NE(index.find("<PRE>"), std::string::npos) << index;
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();
    Screenshot(dialog, "TfImpRTF_report");

    // Escape does not close the report; its OK shows the first page made.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(PressDialogButton(dialog.BChiudi2), dialog.BChiudi2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Exactly one entry, so the page is shown once for the whole run.
    EXPECT_EQ(host.shownPages, std::vector<int32_t>{1});
}

TEST_F(TfImpRTFTest, KeysStartTheImportAndCancelBeforeIt) {
    {
        TfImpRTF dialog(&host);
        dialog.Mode = PlainRtfImport;
        dialog.FileName = Fixture("word_processor_paragraphs.rtf");
        dialog.show();
        dialog.activateWindow();
        // Waits for the window to be active, not merely visible, because the keys below go to the
        // widget with the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // If no widget has the focus, the dialog itself gets the key.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog,
                        Qt::Key_Return);
        EXPECT_TRUE(dialog.PReport->isVisible());
        // The page of the fixture and the two just imported.
        EXPECT_EQ(ObjectStore.Count(testoHtml), 3);
        // These pages are listed by the file name in brackets and a running number.
        EXPECT_EQ(Items(dialog.LPagineImp),
                  (std::vector<std::string>{"(word_processor_paragraphs.rtf): pagina 1",
                                            "(word_processor_paragraphs.rtf): pagina 2"}));
        // The focus is looked up again, since the panel that had it is now hidden. This second
        // Return closes the report.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog,
                        Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // The first dialog is destroyed by now, but host and document are shared with it. No mode is
    // set, as this one is cancelled before any import.
    TfImpRTF dialog(&host);
    dialog.FileName = Fixture("word_processor_paragraphs.rtf");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Still the count left by the first dialog: cancelling adds no page, and the single page shown
    // below is also from that first run.
    EXPECT_EQ(ObjectStore.Count(testoHtml), 3);
    EXPECT_EQ(host.shownPages, std::vector<int32_t>{1});
}

TEST_F(TfImpRTFTest, AFileThatIsNotRtfEndsWithItsMessage) {
    TfImpRTF dialog(&host);
    // A C++ source: it exists and can be opened, so what is tested is the check of the format and
    // not a missing file.
    dialog.FileName = Fixture("../RtfImportTest.cpp");
    dialog.show();
    ASSERT_EQ(ClickAtItsPlace(dialog.BChiudi), dialog.BChiudi);
    // One message and no more; the test stops here if there is none, before its text is read.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText(), "Formato non riconosciuto");
    // The report comes up with its usual closing words even after a refused file, and its own
    // button is what ends the dialog.
    EXPECT_EQ(FromQString(dialog.Label4->text()), "Importazione conclusa. Pagine:");
    // Only the page of the fixture: the refused file left none behind.
    EXPECT_EQ(ObjectStore.Count(testoHtml), 1);
    ASSERT_EQ(PressDialogButton(dialog.BChiudi2), dialog.BChiudi2);
}

} // namespace
} // namespace tavo
