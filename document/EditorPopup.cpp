// The object under a click and the pop-up that fits it.
#include "document/EditorPopup.h"

#include "document/EditorEngine.h"
#include "document/ObjectStore.h"
#include "document/TagSearch.h"
#include "document/TextPositions.h"

#include <algorithm>

namespace tavo {

// Turns a click into the object tag it concerns, and that into an action or a list of pop-up
// items. FindEditorPopup searches the page text around the caret, leaves the object it settled on
// in the globals below and lets FollowFound choose the action from mode and kind. PlanObjectPopup
// reads the same globals and the editor's PopupLinkChar, so it describes the latest search and has
// to run after it. TakeObjectAt writes the globals as soon as it decodes a tag, even one that the
// search then passes over.
uint8_t CurrentObjectKind = 0;
int32_t CurrentObjectIndex = 0;
ObjectRef CurrentObjectRef = 0;
int16_t CurrentCell = 0;
int16_t PopupTagPos = 0;
int16_t CurrentObjectTag = -1;

namespace {

// MenuNavigating is not counted, so in that mode a menu inside a link belongs to the link and no
// picture in it is looked for.
bool RightClick(PopupKind mode) {
    return mode == PopupKind::MenuOutsideEditor || mode == PopupKind::MenuWriting;
}

int XOf(const EditorEngine& e, int ch) { return e.XPos[std::clamp(ch, 0, XPosArraySize - 1)]; }

// The object tag at `p` into the globals; its kind, -1 when `p` holds none.
int TakeObjectAt(const EditorEngine& e, int p) {
    // Without a tag at `p` the globals keep what an earlier call left there, so callers have to
    // test for -1 before they use them.
    if (!IsObjectTagText(e.Text + p)) return -1;
    CurrentObjectRef = DecodeObjectRef(e.Text + p + 1, CurrentObjectIndex, CurrentObjectKind);
    CurrentObjectTag = static_cast<int16_t>(p);
    return CurrentObjectKind;
}

// From `p` on to the next object tag, not past `caret`.
int NextObjectTag(const EditorEngine& e, int p, int caret) {
    while (p < caret && !TextIs(e, p, "<$")) ++p;
    // The result is `caret` when no tag begins before it. Only the first two characters were
    // compared, so the caller still has to test the position with TakeObjectAt.
    return p;
}

// The table whose cell holds the caret, searched backwards: whole tables before the
// caret (nested ones) are passed, and the cell marks between them and the caret count
// the cell. Its tag's position, or -1.
int FindEnclosingTable(const EditorEngine& e, int caret) {
    // Starts at -1 because the cell is stored as cells + 1: with no mark before the caret it is
    // cell 0, and with two "<TF" marks `cells` is 1 and the caret is in cell 2.
    int cells = -1;
    int p = caret - 1;
    while (p > 0) {
        if (e.Text[p] != '<') {
            --p;
            continue;
        }
        // Going backwards, an end mark comes before the tag of its table. `level` rises at each
        // further end mark and falls at each table tag, so at 0 the whole table, with those nested
        // in it, has been passed and its cell marks were not counted.
        if (TextIs(e, p, "<TE")) {
            int level = 1;
            // Three back from a '<' still lands on the '<' of a three-character tag standing
            // directly before it. `p` may fall below 0 here; both loop conditions then end the
            // search.
            p -= 3;
            while (p > 0 && level > 0) {
                if (e.Text[p] == '<') {
                    if (TextIs(e, p, "<TE")) ++level;
                    else if (TextIs(e, p, "<$08")) --level;
                    p -= 3;
                } else {
                    --p;
                }
            }
            continue;
        }
        if (TextIs(e, p, "<TF")) ++cells;
        else if (TakeObjectAt(e, p) == tabellaHtml) {
            // TakeObjectAt has already put the table into the globals, so only the cell is left to
            // record.
            CurrentCell = static_cast<int16_t>(cells + 1);
            return p;
        }
        p -= 3;
    }
    return -1;
}

// Relies on CurrentObjectKind and CurrentObjectIndex being those of the object just found. Left
// clicks act on links and programs only; a picture or a table gives None.
PopupAction FollowFound(PopupKind mode) {
    const uint8_t kind = CurrentObjectKind;
    switch (mode) {
    case PopupKind::ClickOutsideEditor:
    case PopupKind::ClickNavigating:
        switch (kind) {
        case testoHtml: return PopupAction::PageJump;
        case internetLink: return PopupAction::FollowUrl;
        case zipLink:
        case genLink: return PopupAction::OpenWithAssociatedProgram;
        case programma: return PopupAction::RunProgramObject;
        default: return PopupAction::None;
        }
    // A page link gets no ObjectPopup in the menu modes, since PlanObjectPopup has no plan for
    // testoHtml.
    case PopupKind::MenuOutsideEditor:
        return kind == testoHtml ? PopupAction::PageJump : PopupAction::ObjectPopup;
    case PopupKind::MenuNavigating:
        return kind == testoHtml ? PopupAction::EditObjectProperties : PopupAction::ObjectPopup;
    case PopupKind::MenuWriting:
        // Tested before the missing target below, so a page link that has no target yet also gives
        // PageJump.
        if (kind == testoHtml) return PopupAction::PageJump;
        // A link made a moment ago has no target yet: it is chosen first.
        if (IsLinkKind(kind) && CurrentObjectIndex >= ObjectStore.Count(kind))
            return PopupAction::EditObjectProperties;
        return PopupAction::ObjectPopup;
    case PopupKind::ClickWriting: return PopupAction::None;
    }
    return PopupAction::None;
}

} // namespace

PopupAction FindEditorPopup(EditorEngine& e, PopupKind mode, int x, bool linkAtCaret) {
    if (mode == PopupKind::ClickWriting || !e.Text || !e.Lines || e.Lines->LastLine < 0)
        return PopupAction::None;
    // While a jump is pending a further click does nothing, and the globals keep the object that
    // the earlier click found.
    if (e.Setup.NavigationTimer && e.Setup.NavigationTimer->Pending()) return PopupAction::None;
    const bool menu = mode == PopupKind::MenuOutsideEditor || mode == PopupKind::MenuNavigating ||
                      mode == PopupKind::MenuWriting;
    // The text pop-up acts on the page itself, so the page becomes the current object and no tag
    // position is left from an earlier click.
    auto blockPopup = [&] {
        CurrentObjectKind = testoHtml;
        CurrentObjectIndex = e.Spec.Page;
        CurrentObjectTag = -1;
        return PopupAction::BlockPopup;
    };
    // The mode is not asked here: with a selection a left click outside writing gives BlockPopup
    // too.
    if (e.HasSelection) return blockPopup();

    e.PopupLinkChar = -1;
    const int caret = std::clamp<int>(e.CaretState.CaretChar, 0, TextLength(e) - 1);
    const int line = std::clamp<int>(e.CaretState.CaretLine, 0, e.Lines->LastLine);
    const int lineStart = e.Lines->Lines[line].FirstChar;
    // The caret may stand to the right of the click, so `c` goes back to the character whose left
    // edge is not beyond `x`. With edges 10, 18 and 26 for characters 5, 6 and 7, the caret at 7
    // and x = 20, it stops at 6. The objects looked at afterwards lie between `c` and the caret.
    int c = caret;
    while (c > lineStart + 1 && x < XOf(e, c)) --c;

    bool found = false;
    int position = 0;
    int linkStart = 0;
    int linkEnd = 0;
    if (FindLinkAround(e, c, linkStart, linkEnd)) {
        // Remembered so that the menu of a picture inside the link can offer to follow it
        // (FollowCaption). It is reset below when the link itself becomes the object.
        e.PopupLinkChar = static_cast<int16_t>(linkStart);
        if (!linkAtCaret && RightClick(mode)) {
            // An object inside the link (a picture) is what the menu belongs to.
            int p = c;
            // Replaces the kind left by an earlier click, which the loop condition would otherwise
            // test on its first round.
            CurrentObjectKind = testoHtml;
            while (p < caret && IsLinkKind(CurrentObjectKind)) {
                p = NextObjectTag(e, p, caret);
                const int kind = TakeObjectAt(e, p);
                if (kind >= 0 && kind < mappaFrame) found = true;
                // Past a link tag (and a "<$" that is no tag) the search goes on.
                if (p < caret && (kind < 0 || IsLinkKind(kind))) ++p;
            }
            PopupTagPos = static_cast<int16_t>(p);
            position = p;
        }
        // Nothing inside the link was taken, so the tag that opens the link is the object.
        if (!found) {
            TakeObjectAt(e, linkStart);
            found = true;
            position = linkStart;
            e.PopupLinkChar = -1;
        }
    } else {
        // Only FindEnclosingTable sets the cell; without the reset an object outside a table would
        // keep the cell of an earlier click.
        CurrentCell = 0;
        const int p = NextObjectTag(e, c, caret);
        const int kind = TakeObjectAt(e, p);
        found = kind >= 0 && kind < mappaFrame;
        PopupTagPos = static_cast<int16_t>(p);
        position = p;
        // A table tag met directly is searched for again from the caret, because that search also
        // works out CurrentCell. Where no object was found, the click belongs to the table around
        // it, if there is one.
        if (!found || kind == tabellaHtml) {
            const int table = FindEnclosingTable(e, caret);
            found = table >= 0;
            if (found) position = table;
        }
    }

    // A right click on plain text still gets the text pop-up, a left click there does nothing.
    if (!found) return menu ? blockPopup() : PopupAction::None;
    e.PopupObjectChar = static_cast<int16_t>(position);
    return FollowFound(mode);
}

bool RetargetObjectTag(EditorEngine& e, int tagPos, uint8_t kind, ObjectRef chosen) {
    if (!e.Text || tagPos < 0 || tagPos + static_cast<int>(ObjectTagLength) > TextLength(e))
        return false;
    char* tag = e.Text + tagPos;
    // The text may have changed since the click, so position and kind are checked again before
    // anything is written.
    if (!IsObjectTagText(tag) || ObjectTagKind(tag) != kind) return false;
    // Writes over the characters after "<$". Nothing is inserted, so the other positions in the
    // page stay valid.
    EncodeObjectRef(tag + 2, chosen);
    return true;
}

const PopupItemState* PopupPlan::Item(const std::string& name) const {
    // The pointer leads into `items` and is valid only as long as the plan lives and its list does
    // not change.
    for (const PopupItemState& item : items)
        if (item.name == name) return &item;
    return nullptr;
}

PopupPlan PlanBlockPopup(bool writing, bool selection, bool floatingFrame) {
    PopupPlan plan{"PopBlocchi", {}};
    // Items pushed here are enabled and carry no caption, so the menu's own wording stays.
    auto show = [&plan](const char* name, bool visible) {
        plan.items.push_back({name, visible, true, std::nullopt});
    };
    for (const char* name : {"Proprietaframe1", "Mostratoolbar1", "N13", "Incolla1"})
        show(name, writing);
    show("Proprietfinestralibera1", writing && floatingFrame);
    if (selection) {
        show("Taglia1", writing);
        show("Copia1", writing);
        show("Elimina1", writing);
        // Copying as plain text is offered with a selection even when the editor is not writing.
        show("Copiatesto2", true);
        show("N9", true);
    } else {
        for (const char* name : {"Copia1", "Copiatesto2", "Taglia1", "Elimina1", "N9"})
            show(name, false);
        // Listed only without a selection; otherwise the plan does not mention it and Item returns
        // nullptr for it.
        show("N7", writing);
    }
    return plan;
}

namespace {

// The first text field of a record: the name its pop-up shows.
std::string RecordName(uint8_t kind, int32_t index) {
    // A link whose target is not chosen yet has no record. The empty name then leaves just the
    // fixed part of the caption, such as "URL: ".
    if (!ObjectStore.Has(kind, index)) return "";
    switch (kind) {
    case internetLink: return ObjectStore.Url(index).Url.shown();
    case zipLink:
    case genLink: return ObjectStore.FileLink(kind, index).FileName.shown();
    case immagine:
    case mappaClic: return ObjectStore.Image(kind, index).Alias.shown();
    case programma: return ObjectStore.Program(index).Description.shown();
    case tabellaHtml: return ObjectStore.Table(index).Name.shown();
    default: return "";
    }
}

// What the follow item of a picture or map inside a link says, when there is a link.
std::optional<std::string> FollowCaption(const EditorEngine& e) {
    // The position comes from the last click, so it is checked against the present text length
    // before the tag is read.
    if (e.PopupLinkChar < 0 || e.PopupLinkChar >= TextLength(e)) return std::nullopt;
    const int kind = ObjectTagKind(e.Text + e.PopupLinkChar);
    // Asked before IsLinkKind so that a program gets its own wording.
    if (kind == programma) return std::string("Lancia programma...");
    if (IsLinkKind(kind)) return std::string("Segui link");
    return std::nullopt;
}

std::string UrlFetchCaption(const std::string& url) {
    auto startsNear = [&url](const char* scheme) {
        // The scheme may have one character before it, such as a quote or a blank. Found further
        // in, or not at all, it does not count.
        const size_t at = url.find(scheme);
        return at == 0 || at == 1;
    };
    if (startsNear("mailto:")) return "Mail...";
    if (startsNear("tavo:")) return "Salta a pagina in altro ipertesto...";
    return "Prendi dalla rete...";
}

} // namespace

std::optional<PopupPlan> PlanObjectPopup(const EditorEngine& e, PopupKind mode) {
    // Two separate conditions: `writing`, the editor's state, governs the cut, copy and paste
    // items, while `editing`, the click's mode, governs those that replace the object or change
    // its properties.
    const bool writing = e.Setup.Editing == 1;
    const bool editing = mode == PopupKind::MenuWriting;
    const std::string name = RecordName(CurrentObjectKind, CurrentObjectIndex);
    PopupPlan plan;
    auto show = [&plan](const char* item, bool visible) {
        plan.items.push_back({item, visible, true, std::nullopt});
    };
    auto caption = [&plan](const char* item, std::string text, bool enabled) {
        plan.items.push_back({item, true, enabled, std::move(text)});
    };
    // These names go into the plan before the kind is looked at, so they are the same for all
    // pop-ups.
    for (const char* item : {"Taglia3", "Copia3", "Incolla4", "Elimina2", "N27", "Taglia4",
                             "Copia4", "Incolla5", "Elimina3", "N28"})
        show(item, writing);

    switch (CurrentObjectKind) {
    case internetLink:
        plan.popup = "PopInternetLink";
        caption("SostLink1", (editing ? "Sostituisci URL: " : "URL: ") + name, editing);
        show("CambiaLink1", editing);
        caption("Prendidallarete2", UrlFetchCaption(name), true);
        break;
    case zipLink:
    case genLink:
        plan.popup = "PopGenLink";
        caption("SostLink2", (editing ? "Sostituisci link a file: " : "Link a file: ") + name,
                editing);
        show("CambiaLink2", editing);
        break;
    case immagine:
    case mappaClic: {
        const bool picture = CurrentObjectKind == immagine;
        plan.popup = picture ? "PopImmagine" : "PopMappaClic";
        const char* replace = picture ? "Sostituisci immagine: " : "Sostituisci mappa: ";
        const char* shown = picture ? "Immagine: " : "Mappa: ";
        caption(picture ? "Sostituisciquestaimmagine1" : "SostMappa1",
                (editing ? replace : shown) + name, editing);
        show(picture ? "SettaProprieta1" : "CambiaMappa1", editing);
        const std::optional<std::string> follow = FollowCaption(e);
        const char* followItem = picture ? "SeguiLink1" : "SeguiLink2";
        // Without a link around the picture the item has to be hidden explicitly, since an item
        // missing from the plan stays as it is.
        if (follow) caption(followItem, *follow, true);
        else show(followItem, false);
        break;
    }
    case programma:
        plan.popup = "PopProgramma";
        show("SostProgramma1", editing);
        caption("Test1", "Esegui: " + name, true);
        break;
    case tabellaHtml:
        plan.popup = "PopTabellaHtml";
        // \xE0 is the accented a of Windows-1252; the blank after it ends the hexadecimal escape.
        caption("ProprietaTabella1", "Propriet\xE0 tabella: " + name, editing);
        for (const char* item : {"Righe1", "Colonne1", "SfondoTab3", "testo1", "N11", "N12", "N45"})
            show(item, editing);
        break;
    // Kinds without a pop-up end here, and the items gathered so far are dropped with the plan.
    default: return std::nullopt;
    }
    return plan;
}

} // namespace tavo
