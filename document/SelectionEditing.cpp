// Deleting the selection, selecting a word and reading the selection out.
#include "document/SelectionEditing.h"

#include "document/CommonServices.h"
#include "document/EditorEngine.h"
#include "document/EntityTable.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/PageMarkup.h"
#include "document/ProgramSettings.h"
#include "document/TagSearch.h"
#include "document/TextInsertion.h"
#include "document/TextMeasurer.h"
#include "document/TextPositions.h"
#include "document/ToolbarState.h"

#include <algorithm>
#include <cstring>

namespace tavo {

// Deletes a range of the page text in place by overwriting it with TABs, so offsets into the text
// keep their meaning during the walk. DeleteSelection orders the two ends, notes the old layout,
// walks the range through the tag handlers, repairs the alignment after it, lays the page out
// again, then finds the caret and picks the smallest repaint that will do. The handlers report
// back through a DeletionWalk. Word selection and the two readers work on the same caret and
// anchor, and the readers change nothing.
const char* const DeleteTableQuestion = "Cancello la tabella?";
const char* const NestedTablesMessage =
    "La tabella contiene altre tabelle, non posso\rcancellarla!";

namespace {

constexpr char Tab = '\t';
// Indexed by the alignment value, so the order must follow those values. The blanks pad each tag
// to the same 18 characters, which lets one alignment overwrite another and lets DeleteTag blank a
// fixed width.
constexpr const char* AlignmentTags[] = {"<DIV ALIGN=LEFT  >", "<DIV ALIGN=RIGHT >",
                                         "<CENTER          >"};
constexpr int AlignmentTagLength = 18;

void Blank(EditorEngine& e, int from, int count) {
    // The text length counts the closing zero, so the last position is left out and the terminator
    // survives a tag cut short by the end of the text.
    const int end = std::min(from + count, TextLength(e) - 1);
    for (int i = from; i < end; ++i) e.Text[i] = Tab;
}

// The '>' that ends the tag at `at`, or the text's last position.
int TagEnd(const EditorEngine& e, int at) {
    const int n = TextLength(e);
    int i = at;
    while (i < n - 1 && e.Text[i] != '>') ++i;
    return i;
}

// The result is an offset from the start of the text, not from `from`, or -1 when the string does
// not occur before the terminator.
int Find(const EditorEngine& e, int from, const char* s) {
    const char* at = std::strstr(e.Text + from, s);
    return at ? static_cast<int>(at - e.Text) : -1;
}

// What the tag handlers tell DeleteSelection: the two flags decide how much is repainted, and the
// last alignment tag met decides whether the following paragraph needs repair.
struct DeletionWalk {
    bool tableDeleted = false;
    bool reshowPage = false;
    uint8_t alignment = AlignLeft;
};

// A table's tag at `at`: after the author's yes, the tag becomes a size tag and
// everything up to its end mark TABs. Returns where the walk goes on.
int DeleteTable(EditorEngine& e, int at, DeletionKind kind, DeletionWalk& walk) {
    const int after = at + static_cast<int>(ObjectTagLength);
    // A refusal skips only the tag itself, so the walk goes on into the cells as far as the range
    // reaches.
    if (AskYesNo(DeleteTableQuestion) != IDYES) return after;
    const int end = Find(e, after, "<TE>");
    // With no end mark the table's extent is unknown, so only its tag is blanked and the whole
    // page is shown again.
    if (end < 0) {
        Blank(e, at, static_cast<int>(ObjectTagLength));
        walk.reshowPage = true;
        return after;
    }
    // The search above stops at the first end mark, which would be the inner table's if one were
    // nested here. Blanking up to it would leave half of the outer table, so nothing is deleted.
    const int nested = Find(e, after, "<$08");
    if (nested >= 0 && nested < end) {
        ShowInfo(NestedTablesMessage);
        return after;
    }
    int32_t index = 0;
    uint8_t tagKind = 0;
    // The index has to be read before the next line overwrites the tag that holds it.
    DecodeObjectRef(e.Text + at + 1, index, tagKind);
    std::memcpy(e.Text + at, "<FONT SIZE=3>", 13);
    // The size tag takes 13 characters and the end mark 4. With the tag at 100 and the end mark at
    // 200, positions 113 to 203 are blanked and the walk resumes at 204, even if the range ended
    // inside the table.
    Blank(e, at + 13, end + 4 - (at + 13));
    if (kind == DeletionKind::Delete && ObjectStore.Has(tabellaHtml, index))
        ResetObjectRecord(tabellaHtml, ObjectStore.Record(tabellaHtml, index), index);
    walk.tableDeleted = true;
    return end + 4;
}

// One tag of the range at `at`; returns where the walk goes on.
int DeleteTag(EditorEngine& e, int at, DeletionKind kind, DeletionWalk& walk) {
    const int objectKind = ObjectTagKind(e.Text + at);
    const int tagLength = static_cast<int>(ObjectTagLength);
    if (objectKind >= 0) {
        if (IsLinkKind(objectKind)) return at + tagLength;
        if (objectKind == tabellaHtml) return DeleteTable(e, at, kind, walk);
        // A comparison by range, so it depends on the order of the kinds between inputStat and
        // multiMedia. Object tags outside it are still blanked below, but their records stay.
        if (objectKind >= inputStat && objectKind <= multiMedia && kind == DeletionKind::Delete) {
            int32_t index = 0;
            uint8_t k = 0;
            DecodeObjectRef(e.Text + at + 1, index, k);
            if (ObjectStore.Has(k, index))
                ResetObjectRecord(k, ObjectStore.Record(k, index), index);
        }
        Blank(e, at, tagLength);
        return at + tagLength;
    }
    for (const char* t : {"<BR>", "<HR>", "<LI>", "<UL>", "<OL>"}) {
        if (TextIs(e, at, t)) {
            Blank(e, at, 4);
            return at + 4;
        }
    }
    if (TextIs(e, at, "</UL") || TextIs(e, at, "</OL")) {
        Blank(e, at, 6);
        return at + 6;
    }
    if (TextIs(e, at, "</CE")) {
        Blank(e, at, 9);
        return at + 9;
    }
    if (TextIs(e, at, "<CEN") || TextIs(e, at, "<DIV")) {
        // Offset 11 is the first letter after "<DIV ALIGN=", so 'R' means right and anything else
        // left. A later alignment tag in the range replaces what an earlier one set.
        walk.alignment = TextIs(e, at, "<CEN")       ? AlignCentre
                         : TextAt(e, at + 11) == 'R' ? AlignRight
                                                     : AlignLeft;
        Blank(e, at, AlignmentTagLength);
        return at + AlignmentTagLength;
    }
    // Any other tag stays and is stepped over whole, which may carry the walk past the end of the
    // range.
    return TagEnd(e, at) + 1;
}

// The paragraph after the range takes the alignment the deleted tags gave it: the first
// break, list or preformatted block after `from` gets the alignment tag.
void RepairAlignment(EditorEngine& e, int from, uint8_t alignment) {
    const char* tag = AlignmentTags[alignment];
    const int n = TextLength(e);
    for (int i = from; i < n - 1; ++i) {
        if (e.Text[i] != '<') continue;
        // An alignment tag reached first means the following text already sets its own alignment.
        if (TextIs(e, i, "<C") || TextIs(e, i, "<D")) return;
        if (TextIs(e, i, "<BR")) {
            // The break becomes the alignment tag, which ends the line as well.
            if (!InsertText(e, tag, i, AlignmentTagLength - 4)) return;
            // The 14 inserted characters and the 4 of the old break make exactly the 18 that the
            // tag overwrites.
            std::memcpy(e.Text + i, tag, AlignmentTagLength);
            return;
        }
        // These tags must stay, so the alignment tag goes in front at its full length.
        if (TextIs(e, i, "<LI") || TextIs(e, i, "<PRE") || TextIs(e, i, "<UL")) {
            InsertText(e, tag, i, AlignmentTagLength);
            return;
        }
    }
}

// The context (the characters before the caret back to its word's start) found again
// after the deleted text was laid out: the caret ends just after it.
void RefindCaret(EditorEngine& e, const std::string& context, const TCaretRecord& before,
                 bool hadSelection) {
    TCaretRecord& c = e.CaretState;
    const int k = static_cast<int>(context.size());
    // True when the context fills the characters just before `end`. The bounds are tested first,
    // so the comparison never reads outside the text.
    auto endsAt = [&](int end) {
        return end - k >= 0 && end <= TextLength(e) &&
               std::string_view(e.Text + end - k, static_cast<size_t>(k)) == context;
    };
    auto moveTo = [&](int ch) {
        c.CaretChar = static_cast<int16_t>(ch);
        UpdateCaretLine(e);
    };
    auto searchBack = [&] {
        // The search goes back no further than the start of the line above; without a match the
        // caret stays where it is.
        const int floor = e.Lines->Lines[std::max(c.CaretLine - 1, 0)].FirstChar;
        for (int ch = c.CaretChar - 1; ch >= floor; --ch) {
            if (endsAt(ch)) {
                moveTo(ch);
                return;
            }
        }
    };
    if (c.CaretLine > before.CaretLine) {
        if (endsAt(c.CaretChar + 1)) moveTo(c.CaretChar + 1);
        else if (endsAt(c.CaretChar + 2)) moveTo(c.CaretChar + 2);
    } else if (c.CaretLine < before.CaretLine) {
        // A lone line feed would match at any line end, so the caret just goes back one character,
        // and to the opening '<' if that lands on the end of a tag.
        if (context == "\n") {
            int ch = std::max(c.CaretChar - 1, 0);
            if (e.Text[ch] == '>')
                while (ch > 0 && e.Text[ch] != '<') --ch;
            moveTo(ch);
        } else {
            searchBack();
        }
    } else if (c.CaretChar < before.CaretChar && !hadSelection) {
        searchBack();
    }
}

} // namespace

void DeleteSelection(EditorEngine& e, DeletionKind kind) {
    if (!e.Text || !e.Lines || e.Lines->LastLine < 0) return;
    TCaretRecord& c = e.CaretState;
    // From here on the caret is the lower end of the range, and each line number moves with its
    // character.
    if (c.AnchorChar < c.CaretChar) {
        std::swap(c.CaretChar, c.AnchorChar);
        std::swap(c.CaretLine, c.AnchorLine);
    }
    const int n = TextLength(e);
    const int from = std::clamp<int>(c.CaretChar, 0, n - 1);
    const int to = std::clamp<int>(c.AnchorChar, from, n - 1);
    if (from == to) return;

    const TCaretRecord before = c;
    const bool hadSelection = e.HasSelection;
    const TLineTable& lines = *e.Lines;
    const int caretLine = std::clamp<int>(c.CaretLine, 0, lines.LastLine);
    const int anchorLine = std::clamp<int>(c.AnchorLine, 0, lines.LastLine);
    int lineStart = lines.Lines[caretLine].FirstChar;
    // The context runs from the last blank or the line start up to the range. In "il cane" with
    // the range starting at 5 it is "ca"; right after a blank it is that single blank, so it is
    // empty only at the start of the text.
    int wordStart = from;
    while (wordStart > lineStart && e.Text[wordStart - 1] != ' ') --wordStart;
    if (wordStart == from && from > 0) wordStart = from - 1;
    const std::string context(e.Text + wordStart, static_cast<size_t>(from - wordStart));
    int atStart = 0;
    int firstLine = FindParagraphBound(e, caretLine, false, atStart);
    if (firstLine > 0) ++firstLine;
    const int lastLine = FindParagraphBound(e, anchorLine, true, atStart);
    // These figures of the old layout are copied now because the comparison after the relayout
    // needs them.
    const int lineCount = lines.LastLine;
    const int32_t anchorBottom = lines.Lines[anchorLine].Bottom;
    const uint8_t oldAlignment = lines.Lines[caretLine].Alignment;

    DeletionWalk walk;
    // Starting from the caret line's own alignment means that a range without alignment tags
    // triggers no repair.
    walk.alignment = oldAlignment;
    for (int i = from; i < to;) {
        if (e.Text[i] == '<') {
            i = DeleteTag(e, i, kind, walk);
        } else {
            // Zero bytes are left alone so that no terminator is lost.
            if (e.Text[i] != 0) e.Text[i] = Tab;
            ++i;
        }
    }
    // Done before the relayout, so that one layout takes in both the deletion and the repair.
    if (walk.alignment != oldAlignment) RepairAlignment(e, to, walk.alignment);

    RelayoutEditor(e);
    c.CaretChar = c.AnchorChar = static_cast<int16_t>(from);
    UpdateCaretLine(e);
    StepCaret(e, c.CaretChar, c.CaretLine);
    NormalizeCaret(e);
    RefindCaret(e, context, before, hadSelection);
    NormalizeCaret(e);
    StepCaret(e, c.CaretChar, c.CaretLine);

    const TLineTable& laid = *e.Lines;
    // An equal line count and an unmoved bottom of the anchor line are taken to mean that nothing
    // below shifted, so repainting the paragraph is enough.
    const bool sameShape = laid.LastLine == lineCount && anchorLine <= laid.LastLine &&
                           laid.Lines[anchorLine].Bottom == anchorBottom;
    ClearSelection(e);
    if (walk.reshowPage) {
        RelayoutEditor(e);
        ScreenOf(e).Invalidate(
            Rect{0, 0, e.ScrollBoxClientWidth,
                 std::max(laid.Lines[laid.LastLine].Bottom, e.ScrollPosition + e.ScrollBoxHeight)});
    } else if (!walk.tableDeleted && sameShape) {
        const int last = std::clamp(lastLine, firstLine, static_cast<int>(laid.LastLine));
        if (ProgramSettings.FastRedraw) {
            ScreenOf(e).RedrawLines(firstLine, last, 0, 0);
        } else {
            ScreenOf(e).Invalidate(Rect{0, laid.Lines[firstLine].Top, e.ScrollBoxClientWidth,
                                        laid.Lines[last].Bottom});
            ScreenOf(e).BringMainWindowToFront();
        }
    } else {
        RepaintFromCaret(e);
    }
    NormalizeCaret(e);
}

void SelectWordAtCaret(EditorEngine& e) {
    if (!e.Text || !e.Lines || e.Lines->LastLine < 0) return;
    ClearSelection(e);
    StopCaretBlink(e);
    const int n = TextLength(e);
    const int caret = std::clamp<int>(e.CaretState.CaretChar, 0, n - 1);
    int start = caret;
    while (start > 0 && e.Text[start] != '\n' && e.Text[start] != ' ') --start;
    // The scan stops on the blank before the word, so the start moves one on. In "il cane" with
    // the caret at 4 it stops at 2, and the selection becomes 3 to 7.
    if (e.Text[start] == ' ' && TextAt(e, start + 1) != 0 && TextAt(e, start + 1) != '\n') ++start;
    int end = caret;
    while (end < n - 1 && e.Text[end] != 0 && e.Text[end] != '\n' && e.Text[end] != ' ') ++end;
    // On a blank itself there is no word: the caret stays.
    if (start > end) start = end;
    int16_t a = static_cast<int16_t>(start);
    int16_t b = static_cast<int16_t>(end);
    StepCaret(e, a, e.CaretState.CaretLine);
    StepCaret(e, b, e.CaretState.CaretLine);
    SelectRange(e, a, b);
    e.IgnoreMouseDown = true;
}

std::string SelectionMarkup(const EditorEngine& e, const FormatState& format) {
    const TCaretRecord& c = e.CaretState;
    const int n = TextLength(e);
    // The ends are ordered here without touching the caret state, and the inner maximum keeps the
    // clamp valid for an empty text.
    const int from = std::clamp<int>(std::min(c.CaretChar, c.AnchorChar), 0, std::max(n - 1, 0));
    const int to = std::clamp<int>(std::max(c.CaretChar, c.AnchorChar), 0, std::max(n - 1, 0));
    if (from == to) return {};
    std::string markup;
    if (format.Style & StyleBold) markup += "<B>";
    if (format.Style & StyleItalic) markup += "<I>";
    if (format.Face & FaceTT) markup += "<TT>";
    if (format.Face & FacePre) markup += "<PRE>";
    // The stored size counts from zero, so 2 is written as SIZE=3.
    markup += "<FONT SIZE=" + std::to_string(format.Size + 1) + ">";
    if (format.Color != e.PageLinkColor())
        markup += "<FONT COLOR=#" + ColorRefToHtmlColor(format.Color) + ">";
    // Tags inside the range are copied as they stand, and the opening tags above get no closing
    // ones.
    markup.append(e.Text + from, static_cast<size_t>(to - from));
    return markup;
}

std::string SelectionPlainText(const EditorEngine& e) {
    const TCaretRecord& c = e.CaretState;
    const int n = TextLength(e);
    const int from = std::clamp<int>(std::min(c.CaretChar, c.AnchorChar), 0, std::max(n - 1, 0));
    const int to = std::clamp<int>(std::max(c.CaretChar, c.AnchorChar), 0, std::max(n - 1, 0));
    std::string plain;
    // One pass adds at most two characters, so stopping at one below the limit leaves room for a
    // CR LF.
    for (int i = from; i < to && plain.size() < PageTextMax - 1;) {
        const char ch = e.Text[i];
        if (ch == '<') {
            while (i < to && e.Text[i] != '>') ++i;
            ++i;
        } else if (ch == '&') {
            int length = 0;
            plain += static_cast<char>(DecodeEntity(e.Text + i, length));
            // Advancing by at least one keeps the loop moving when no entity length is reported.
            i += std::max(length, 1);
        } else if (ch == '\n') {
            plain += "\r\n";
            ++i;
        } else {
            plain += ch;
            ++i;
        }
    }
    if (plain.size() > PageTextMax) plain.resize(PageTextMax);
    return plain;
}

} // namespace tavo
