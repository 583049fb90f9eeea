// The upload server's commands on the main window: where they stand and the
// save that must come before publishing.
#include "AppFixture.h"

#include <QAction>
#include <QMenu>

namespace tavo::test {
namespace {

class NetworkMenuTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Start();
        fPrinc->RunFileDialog = [this](const FileDialogRequest&) {
            ++fileDialogs;
            return std::optional<std::string>(); // Save as cancelled
        };
    }
    int fileDialogs = 0;
};

TEST_F(NetworkMenuTest, UploadSubmenuIsAnEditorCommand) {
    QMenu* rete = Find<QMenu>("Rete1");
    ASSERT_NE(rete, nullptr);
    EXPECT_EQ(rete->title(), "TAVO&Upload");
    for (const char* name : {"Prendidallarete1", "Mettiinrete1", "Manipolaindici1"})
        EXPECT_NE(rete->findChild<QAction*>(name), nullptr) << name;
    ASSERT_NE(Find<QAction>("Prendifileinrete1"), nullptr);

    fPrinc->EnterReaderView();
    EXPECT_FALSE(rete->menuAction()->isVisible());
    fPrinc->EnterEditorMode();
    EXPECT_TRUE(rete->menuAction()->isVisible());
}

TEST_F(NetworkMenuTest, PublishingAModifiedDocumentNeedsARealSave) {
    fPrinc->DocumentModified = 1;

    sink.answer(IDNO); // no save: nothing at all happens
    fPrinc->Mettiinrete1Click();
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "E' necessario salvare il file anche in locale,\rlo faccio?");
    EXPECT_EQ(fileDialogs, 0);

    sink.answer(IDYES); // yes, but the new hypertext's Save as is cancelled
    fPrinc->Mettiinrete1Click();
    EXPECT_EQ(fileDialogs, 1);
    EXPECT_EQ(fPrinc->DocumentModified, 1);
    EXPECT_EQ(sink.shown.size(), 2u); // no dialog opened, no further message
}

} // namespace
} // namespace tavo::test
