// The server-dialogue form as a user sees it.
#include "net/forms/MemoDialogueLog.h"
#include "net/forms/TfStoDial.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tavo;

TEST(TfStoDialForm, NamesAndCaption) {
    TfStoDial form;
    EXPECT_EQ(form.objectName(), "fStoDial");
    EXPECT_EQ(form.windowTitle(), "Sto dialogando con la rete...");
    EXPECT_EQ(fStoDial, &form);
    EXPECT_NE(form.findChild<QPushButton*>("BChiudi"), nullptr);
    EXPECT_NE(form.findChild<QLabel*>("Label1"), nullptr);
}

TEST(MemoDialogueLog, RefusesWhenFullAndDropsFirstLine) {
    QPlainTextEdit memo;
    MemoDialogueLog log(&memo);
    EXPECT_TRUE(log.AddLine("first"));
    EXPECT_TRUE(log.AddLine("second \xE8"));
    EXPECT_EQ(memo.toPlainText(), QString::fromUtf8("first\nsecond \u00E8"));
    log.DeleteFirstLine();
    EXPECT_EQ(memo.toPlainText(), QString::fromUtf8("second \u00E8"));
    std::string big(MemoDialogueLog::Capacity, 'x');
    EXPECT_FALSE(log.AddLine(big));
}
