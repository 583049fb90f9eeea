// Search and replace across pages from the main window.
#include "app/SearchReplace.h"

#include "app/ProgramMode.h"
#include "app/TfCerca.h"
#include "app/TfPrinc.h"
#include "app/TfYesNoPos.h"
#include "document/EditorEngine.h"
#include "document/EditorInput.h"
#include "document/Messages.h"
#include "document/PageSearch.h"
#include "document/TextInsertion.h"
#include "document/view/EditorInputView.h"
#include "document/view/PageLoad.h"
#include "document/view/TKVEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>

#include <cstring>
#include <string>

namespace tavo {

namespace {

int TextLengthOf(const EditorEngine& e) { return e.Lines ? e.Lines->TextLength : 0; }

bool FindInEditor(TKVEdit& editor, int16_t& pos, bool fromStart) {
    EditorEngine& e = editor.Engine();
    if (!e.Text) return false;
    if (fromStart) return FindFromPageStart(pos, TextLengthOf(e), e.Text) == 0;
    return FindInPageText(pos, TextLengthOf(e), e.Text) == 0;
}

// The match is selected and its line scrolled into view.
void ShowMatch(TKVEdit& editor, int pos, int length) {
    EditorEngine& e = editor.Engine();
    SelectFoundText(editor, pos);
    SelectRange(editor, pos, pos + length);
    const TLineRecord& line = e.Lines->Lines[std::max<int>(e.CaretState.AnchorLine, 0)];
    ScrollIntoView(e, line.Top, line.Bottom);
}

} // namespace

void Cercasostituisci1Click(TfPrinc& main) { RunSearchDialog(main); }

void RunSearchDialog(TfPrinc& main) {
    if (!ActiveEditor) {
        ShowInfo("Seleziona una finestra!");
        return;
    }
    if (!fCerca) return;
    SearchAllPages = 0;
    const int result = fCerca->exec();
    switch (result) {
    case SearchOnPage:
    case SearchEverywhere:
        SearchText = fCerca->EscapedSearchText;
        ReplacementText.assign("");
        SearchAllPages = result == SearchEverywhere ? 1 : 0;
        break;
    case ReplaceOnPage:
    case ReplaceEverywhere:
        SearchText = fCerca->EscapedSearchText;
        ReplacementText = fCerca->EscapedReplaceText;
        SearchAllPages = result == ReplaceEverywhere ? 1 : 0;
        break;
    default: return;
    }
    FindNext(main);
}

void SelectFoundText(TKVEdit& editor, int pos) {
    EditorEngine& e = editor.Engine();
    TCaretRecord& c = e.CaretState;
    c.CaretChar = c.AnchorChar = static_cast<int16_t>(pos);
    c.CaretLine = c.AnchorLine = LineOfChar(e, pos);
    StepCaret(e, c.CaretChar, c.CaretLine);
}

void FindNext(TfPrinc& main) {
    TKVEdit* editor = ActiveEditor;
    if (!editor) return;
    HideCaretMarks(editor->Engine());
    // An empty text matches nowhere, so a search through the pages would never end.
    if (SearchText.empty()) {
        ShowInfo(EmptySearchMessage);
        return;
    }
    const int32_t shown = editor->Engine().Spec.Page;
    int16_t pos = editor->Engine().CaretState.CaretChar;
    // The shown page is searched in the editor's own text from the caret, so the
    // match is where the editor's positions say; then the following pages, each
    // from its start. A match at the caret is passed over (it is the last one
    // found), except on a page whose caret stands at its start with nothing
    // selected: there the first word is searched too.
    const bool fromStart = pos <= 1 && !editor->Engine().HasSelection;
    bool found = FindInEditor(*editor, pos, fromStart);
    int32_t page = shown;
    if (!found && SearchAllPages == 1) {
        editor->StoreAllPages();
        page = SearchFollowingPages(shown).page;
    }
    if (page != shown) {
        main.ShowPage(page, true, true, true);
        editor = ActiveEditor;
        if (!editor) return;
        found = FindInEditor(*editor, pos, true);
    }
    if (!found) {
        ShowInfo("Parola \"" + SearchText.str() + "\" non trovata");
        return;
    }
    EditorEngine& e = editor->Engine();
    const int length = static_cast<int>(SearchText.size());
    // Shown before the question, so the user sees what he is asked to replace.
    ShowMatch(*editor, pos, length);
    if (!ReplacementText.empty()) {
        const bool confirmed =
            (fCerca && fCerca->CB->isChecked()) || (fYesNoPos && fYesNoPos->exec() == 1);
        if (confirmed) {
            ClearSelection(e);
            // The found text becomes blanks that the layout drops, so the text
            // keeps its length until the replacement goes in. A page too full for
            // the replacement gets its word back, so a refusal loses nothing.
            const int blanked = std::min(length, TextLengthOf(e) - 1 - pos);
            const std::string word(e.Text + pos, static_cast<size_t>(std::max(blanked, 0)));
            std::memset(e.Text + pos, '\t', word.size());
            e.CaretState.CaretChar = e.CaretState.AnchorChar = pos;
            const std::string replacement = ReplacementText.str();
            if (WrapSelection(e, replacement, "", false)) {
                SelectFoundText(*editor, pos);
                main.DocumentModified = 1;
            } else {
                std::memcpy(e.Text + pos, word.data(), word.size());
            }
            ShowMatch(*editor, pos, length);
        }
    }
}

} // namespace tavo
