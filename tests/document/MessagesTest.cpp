// The five boxes: titles, results, and the text as the box shows it.
#include "ScriptedMessageSink.h"

#include <gtest/gtest.h>

using namespace tavo;

TEST(Messages, TitlesAndResults) {
    test::ScriptedMessageSink sink;
    sink.answer(IDYES);
    sink.answer(IDCANCEL);
    ShowInfo("i");
    ShowWarning("w");
    ShowError("e");
    EXPECT_EQ(AskYesNo("q"), IDYES);
    EXPECT_EQ(AskYesNoCancel("q3"), IDCANCEL);
    ASSERT_EQ(sink.shown.size(), 5u);
    EXPECT_EQ(sink.shown[0].title, "TAVOtool-KR: informazione");
    EXPECT_EQ(sink.shown[1].title, "TAVOtool-KR: attenzione");
    EXPECT_EQ(sink.shown[2].title, "TAVOtool-KR: errore");
    EXPECT_EQ(sink.shown[3].title, ProgramName());
    EXPECT_EQ(sink.shown[4].kind, MessageKind::YesNoCancel);
}

TEST(Messages, TextEndsAtNulAndAt255) {
    test::ScriptedMessageSink sink;
    ShowInfo(std::string("before\0after", 12));
    EXPECT_EQ(sink.lastText(), "before");
    ShowInfo(std::string(300, 'x'));
    EXPECT_EQ(sink.lastText().size(), 255u);
}
