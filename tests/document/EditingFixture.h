// An editor engine with fixed-advance text, laid out from markup, over the object store:
// for the editing commands, the tool bar's readings and the pop-up decisions.
#pragma once

#include "FixedAdvanceMeasurer.h"
#include "RecordingEditorSeams.h"
#include "ScriptedMessageSink.h"

#include "document/EditorEngine.h"
#include "document/EditorInput.h"
#include "document/Layout.h"
#include "document/ObjectStore.h"
#include "document/Records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tavo::test {

// The seams, keeping each text the layout was given (what a command wrote before the
// layout passed its TABs over).
struct LayoutWatchingSeams : RecordingEditorSeams {
    std::vector<std::string> laidOut;
    void LayoutChanged() override { laidOut.push_back(editor->TextA.get()); }
};

class EditingFixture : public ::testing::Test {
protected:
    EditingFixture() {
        ResetDocument();
        EXPECT_TRUE(ObjectStore.HasArrays() || ObjectStore.AllocateArrays());
        editor.Measurer = &measurer;
        editor.ScrollBoxClientWidth = 240; // lines of 200 pixels (20 characters) from x 20
        editor.ScrollBoxHeight = 100;
        EXPECT_TRUE(editor.AllocateBuffers());
        editor.Setup.Mode = ModeEditor;
        editor.Setup.Editing = 1;
        seams.Attach(editor);
    }
    ~EditingFixture() override { ResetDocument(); }

    // `markup` laid out; the caret on its first character.
    void Lay(const std::string& markup) {
        ASSERT_LT(markup.size(), size_t(TextBufferSize));
        std::memcpy(editor.Text, markup.c_str(), markup.size() + 1);
        Relayout(editor);
        Caret(1);
        seams.laidOut.clear();
    }
    std::string Text() const { return editor.Text; }
    // The position of the first `s` in the laid-out text (after `from`).
    int At(const std::string& s, int from = 0) const {
        const size_t at = Text().find(s, static_cast<size_t>(from));
        EXPECT_NE(at, std::string::npos) << s << " in " << Text();
        return at == std::string::npos ? 1 : static_cast<int>(at);
    }
    void Caret(int ch) {
        TCaretRecord& c = editor.CaretState;
        c.CaretChar = c.AnchorChar = static_cast<int16_t>(ch);
        c.CaretLine = c.AnchorLine = LineOfChar(editor, ch);
        editor.HasSelection = false;
        editor.Selecting = false;
    }
    // A finished selection of `from` .. `to`.
    void Select(int from, int to) {
        Caret(from);
        editor.CaretState.AnchorChar = static_cast<int16_t>(to);
        editor.CaretState.AnchorLine = LineOfChar(editor, to);
        editor.HasSelection = true;
    }
    // The x in the middle of character `ch`.
    int MidX(int ch) const { return (editor.XPos[ch] + editor.XPos[ch + 1]) / 2; }

    // Records of the store, used, by kind.
    int32_t AddPage(const std::string& title = "", uint8_t status = 0) {
        const int32_t i = AllocObjectSlot(testoHtml);
        ObjectStore.Page(i).Status = status;
        ObjectStore.Page(i).Title.assign(title);
        return i;
    }
    int32_t AddTable(int rows, int columns, const std::string& name = "") {
        const int32_t i = AllocObjectSlot(tabellaHtml);
        TTableRecord& t = ObjectStore.Table(i);
        t.Status = 2;
        t.Rows = static_cast<uint8_t>(rows);
        t.Columns = static_cast<uint8_t>(columns);
        for (int k = 0; k < columns; ++k) t.ColumnWidths[k] = static_cast<uint8_t>(100 / columns);
        t.Name.assign(name);
        return i;
    }
    int32_t AddPicture(int width, int height, const std::string& alias = "") {
        const int32_t i = AllocObjectSlot(immagine);
        TImageRecord& r = ObjectStore.Image(i);
        r.Status = 1;
        r.Width = static_cast<int16_t>(width);
        r.Height = static_cast<int16_t>(height);
        r.Alias.assign(alias);
        return i;
    }
    int32_t AddUrl(const std::string& address) {
        const int32_t i = AllocObjectSlot(internetLink);
        ObjectStore.Url(i).Status = 0;
        ObjectStore.Url(i).SetAddress(address);
        return i;
    }
    int32_t AddProgram(const std::string& description) {
        const int32_t i = AllocObjectSlot(programma);
        ObjectStore.Program(i).Status = 2;
        ObjectStore.Program(i).Description.assign(description);
        return i;
    }

    FixedAdvanceMeasurer measurer;
    EditorEngine editor;
    LayoutWatchingSeams seams;
    ScriptedMessageSink sink;
};

// The tag of object `index` of `kind`.
inline std::string Tag(uint8_t kind, uint32_t index) {
    return MakeObjectTag(MakeObjectRef(kind, index));
}

} // namespace tavo::test
