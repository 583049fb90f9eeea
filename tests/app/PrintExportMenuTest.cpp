// Printing and export from the File menu of the real main window, chosen with the mouse: the
// export dialog on the page the user is on, its one file chosen through the window's own file
// dialog.
#include "AppFixture.h"

#include "convert/forms/Tfstampa.h"
#include "document/ControlMetrics.h"
#include "platform/Text.h"

#include "ModalDriver.h"
#include "MouseAtPlace.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

TEST_F(AppTest, TheFileMenuExportsTheChosenPagesThroughTheWindowsFileDialog) {
    Start();
    std::vector<FileDialogRequest> requests;
    const std::string sample = std::string(TAVO_BINARY_DIR) + "/samples/sample.kvx";
    const std::string target = (dir / "copertina.txt").string();
    fPrinc->RunFileDialog = [&](const FileDialogRequest& r) -> std::optional<std::string> {
        requests.push_back(r);
        return r.save ? target : sample;
    };
    ChooseWithTheMouse(*fPrinc, "File1/Carica1");
    ASSERT_EQ(fPrinc->DocumentPath(), sample);
    fPrinc->ShowPage(2, true, true, false);
    // The object manager's form measured the controls that printing sizes fields with.
    EXPECT_GT(ControlMetrics.EditHeight, 0);
    EXPECT_EQ(ControlMetrics.ComboListHeight, 10 * ControlMetrics.ComboHeight);

    ModalDriver modal;
    modal.Then([&](QWidget* w) {
        auto* d = qobject_cast<Tfstampa*>(w);
        ASSERT_TRUE(d);
        EXPECT_EQ(FromQString(d->windowTitle()), "Esporta");
        EXPECT_EQ(d->SelectedPages(), std::vector<int32_t>{2});
        ASSERT_TRUE(ChooseComboEntry(d->CBtipo, PlainText));
        ClickAt(d->BEsporta);
    });
    ChooseWithTheMouse(*fPrinc, "File1/Esporta1");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].save);
    EXPECT_EQ(requests[1].title, "Nome file esportato:");
    EXPECT_EQ(requests[1].defaultExt, "ASC");
    std::ifstream in(target, std::ios::binary);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "Una tabella, pagina 2\r");
}

} // namespace
} // namespace tavo::test
