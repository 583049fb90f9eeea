// Records what an editor's input asks of its screen, its application and its clipboard,
// for engines tested without a widget.
#pragma once

#include "document/EditorEngine.h"
#include "document/EditorInput.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tavo::test {

// Stands in for the screen, the commands and the clipboard of one engine at once. Edits, searches
// and clipboard requests become strings in a single ordered list, while repaint areas, redrawn
// lines and popups go to lists of their own, so their order relative to the strings is not kept.
// The remaining requests do nothing or give a fixed answer. Attach must come before any deletion,
// which reads the engine's caret.
struct RecordingEditorSeams : EditorScreen, EditorCommands, EditorClipboard {
    std::vector<std::string> calls;
    std::vector<Rect> invalidated;
    std::vector<std::pair<int, int>> redrawn;
    std::vector<PopupKind> popups;
    std::vector<TCaretRecord> deleted; // the caret state each deletion saw
    EditorEngine* editor = nullptr;
    bool link = false;
    std::function<void()> onEnterWritingMode;

    // Gives `e` these seams.
    void Attach(EditorEngine& e) {
        // Kept for DeleteSelection; attaching another engine makes later deletions record that
        // one's caret.
        editor = &e;
        e.AttachInput(*this, *this, *this);
    }

    // EditorScreen
    void MarksChanged() override {}
    void StartBlink() override {}
    void StopBlink() override {}
    bool ApplyScrollPosition() override { return true; }
    void Invalidate(const Rect& r) override { invalidated.push_back(r); }
    // Only the first two arguments are kept, so (3, 5, 0, 80) is stored as the pair (3, 5).
    void RedrawLines(int a, int b, int, int) override { redrawn.emplace_back(a, b); }
    void LayoutChanged() override {}
    void BringMainWindowToFront() override {}
    void SetCursor(EditorCursor) override {}
    void Activate() override {}
    void FocusMainEdit() override {}

    // EditorCommands
    void UpdateToolbarState() override {}
    void DescribeObject() override {}
    void ShowEditorPopup(PopupKind kind, Point) override { popups.push_back(kind); }
    void FindNext() override { calls.push_back("find"); }
    void EnterWritingMode() override {
        // An empty std::function throws when called, so the hook is optional. The request itself
        // adds nothing to calls.
        if (onEnterWritingMode) onEnterWritingMode();
    }
    void SetDocumentModified() override { calls.push_back("modified"); }
    void ClearKeyToEdit3() override {}
    bool MainEditActive() override { return true; }
    bool FindLinkAround(int) override { return link; }
    void NormalizeCaret() override {}
    void ReadFormatAtCaret() override {}
    void EditObjectProperties() override { calls.push_back("properties"); }

    // EditorClipboard
    void DeleteSelection(DeletionKind kind) override {
        calls.push_back(kind == DeletionKind::Cut ? "cut" : "delete");
        // Stored by value at the moment of the request, so later caret moves don't alter it.
        deleted.push_back(editor->CaretState);
    }
    void PasteClipboard(PasteObjects objects) override {
        // No space before the number: a value of 1 gives "paste1".
        calls.push_back("paste" + std::to_string(static_cast<int>(objects)));
    }
    void CopySelection() override { calls.push_back("copy"); }
    void CopyPlainText() override { calls.push_back("plain"); }
};

} // namespace tavo::test
