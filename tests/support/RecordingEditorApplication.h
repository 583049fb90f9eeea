// A stand-in for the application around editors made alone (widget tests, benchmarks):
// it records what each editor asks and answers the questions as a test sets them.
#pragma once

#include "document/view/EditorApplication.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tavo::test {

// Answers an editor's requests from plain fields and writes most of them down as short strings, in
// the order they came. One object implements all five interfaces, so requests made through any of
// them land in the same list. A test sets the answer fields, lets the editor run, then compares
// the recorded calls. The strings don't say which editor asked, and plain queries such as the page
// height leave no trace.
class RecordingEditorApplication final : public EditorToolbar,
                                         public EditorObjectActions,
                                         public EditorClipboardCommands,
                                         public EditorEditing,
                                         public EditorWindow {
public:
    // The same object is passed once for each interface. Since the member is built from this
    // object, a copy's member would still lead back to the source, hence the deleted copy
    // operations.
    RecordingEditorApplication() : application{*this, *this, *this, *this, *this} {}
    RecordingEditorApplication(const RecordingEditorApplication&) = delete;
    RecordingEditorApplication& operator=(const RecordingEditorApplication&) = delete;

    EditorApplication application;
    // False: nothing is written down (a benchmark's editor answers as the program's does).
    bool recording = true;
    std::vector<std::string> calls;
    std::vector<ObjectRef> submitted;
    // Grows in step with submitted: entry i of both belongs to the same submission.
    std::vector<Point> submittedAt;
    std::string dynamicContent;
    int pageAreaHeight = 400;
    // Not owned; it is the last editor that reported its activation, null until one does.
    TKVEdit* lastMainEditor = nullptr;
    // The answers.
    bool caretMarksWanted = true;
    bool mainEditActive = true;
    bool insideLink = false;
    // What the object manager's choice gives: nothing, as when it is cancelled.
    std::optional<ObjectRef> choice;
    // Asking whether marks are wanted fails as a system out of resources does.
    bool caretMarksFail = false;

    void UpdateToolbarState(TKVEdit&) override { Record("toolbar"); }
    void ReadFormatAtCaret(TKVEdit&) override { Record("format"); }
    void DescribeObject(TKVEdit&) override { Record("describe"); }
    void DescribeControl(ObjectRef) override { Record("describe control"); }
    void PageColoursLoaded(const TPageRecord&) override { Record("colours"); }

    void ShowEditorPopup(TKVEdit&, PopupKind kind, Point) override {
        // The enum goes in as its number, so a kind of value 2 reads "popup 2".
        Record("popup " + std::to_string(static_cast<int>(kind)));
    }
    void EditObjectProperties(TKVEdit&) override { Record("properties"); }
    void SubmitForm(TKVEdit&, ObjectRef button, Point point) override {
        Record("submit");
        submitted.push_back(button);
        submittedAt.push_back(point);
    }
    void ShowControlPopup(TKVEdit&, ObjectRef ref, Point) override {
        Record("control popup " + std::to_string(ref));
    }
    std::string DynamicFieldContent(TKVEdit&, int32_t index) override {
        // The index shows up only in the record; each field gets the same content.
        Record("content " + std::to_string(index));
        return dynamicContent;
    }
    int PageAreaHeight() override { return pageAreaHeight; }
    PageJumpTimer* FrameNavigationTimer(uint8_t) override { return nullptr; }

    bool ChooseObject(uint8_t kind, int32_t index, ObjectRef& chosen) override {
        // to_string promotes the uint8_t to int, so kind 2 with index 5 gives "choose 2 5" and not
        // a raw character.
        Record("choose " + std::to_string(kind) + " " + std::to_string(index));
        // With no choice set, the request is still recorded and the caller's reference stays
        // untouched.
        if (!choice) return false;
        chosen = *choice;
        return true;
    }

    void DeleteSelection(TKVEdit&, DeletionKind kind) override {
        // Any kind other than Cut is recorded as "delete".
        Record(kind == DeletionKind::Cut ? "cut" : "delete");
    }
    void PasteClipboard(TKVEdit&, PasteObjects objects) override {
        Record("paste " + std::to_string(static_cast<int>(objects)));
    }
    void CopySelection(TKVEdit&) override { Record("copy"); }
    void CopyPlainText(TKVEdit&) override { Record("plain"); }
    void SelectWordAtCaret(TKVEdit&) override { Record("word"); }

    // The position is ignored: the flag answers for the whole text.
    bool FindLinkAround(TKVEdit&, int) override { return insideLink; }
    void NormalizeCaret(TKVEdit&) override { Record("normalize"); }

    void FindNext() override { Record("find"); }
    void EnterWritingMode() override { Record("writing"); }
    void SetDocumentModified() override { Record("modified"); }
    void ClearKeyToEdit3() override {}
    bool MainEditActive() override { return mainEditActive; }
    void FocusMainEdit() override {}
    void BringMainWindowToFront() override {}
    void MainEditorActivated(TKVEdit& editor) override { lastMainEditor = &editor; }
    void Record(std::string call) {
        if (recording) calls.push_back(std::move(call));
    }
    bool CaretMarksWanted(const TKVEdit&) override {
        // Thrown before the answer is read, so caretMarksWanted has no effect while this flag is
        // set.
        if (caretMarksFail) throw std::runtime_error("no handles left");
        return caretMarksWanted;
    }
};

} // namespace tavo::test
