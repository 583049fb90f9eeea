// What a click on a page asks for: the object found under it, the jump or the pop-up, and
// how the pop-ups' items are shown.
#include "EditingFixture.h"

#include "document/EditorPopup.h"

namespace tavo::test {
namespace {

// The editor opens on page 1 of three, while the links in these tests lead to page 2. An expected
// index of 1 or 2 therefore tells the editor's own page from a link's target.
class EditorPopupTest : public EditingFixture {
protected:
    EditorPopupTest() {
        for (int i = 0; i < 3; ++i) AddPage("P" + std::to_string(i));
        editor.Spec.Page = 1;
    }
    // The mouse pressed on the first character of `text`: the caret where the press
    // puts it; the click's x.
    int Press(const std::string& text, int from = 1) {
        const int ch = At(text, from);
        const int x = MidX(ch);
        const TLineRecord& r = editor.Lines->Lines[LineOfChar(editor, ch)];
        int16_t line = 0;
        // The hit is taken at half the line's height and at the x MidX gives for the character,
        // well away from the borders of the neighbouring lines. HitTest also reports a line, which
        // isn't needed here.
        const int16_t caret = HitTest(editor, x, (r.Top + r.Bottom) / 2, line);
        Caret(caret);
        return x;
    }
};

// The returned action is one part of the answer. The object itself comes back in the globals
// CurrentObjectKind and CurrentObjectIndex and in the editor's PopupLinkChar and PopupObjectChar,
// so these are checked too.
TEST_F(EditorPopupTest, AClickFindsTheObjectUnderItAndWhatToDoWithIt) {
    const int32_t url = AddUrl("http://example.org/");
    const int32_t picture = AddPicture(40, 20, "foto");
    const int32_t outer = AddTable(2, 2, "esterna");
    const int32_t inner = AddTable(1, 2, "interna");
    const std::string pageLink = Tag(testoHtml, 2) + "vai<%> resto";
    const std::string urlLink = "testo " + Tag(internetLink, url) + "rete<%>";
    const std::string missing = "testo " + Tag(internetLink, 7) + "rete<%>";
    const std::string pictureInLink =
        "x " + Tag(testoHtml, 2) + "ab" + Tag(immagine, picture) + "cd<%>";
    const std::string nested =
        Tag(tabellaHtml, outer) + "a<TF>" + Tag(tabellaHtml, inner) + "x<TF>y<TE>zz<TF>c<TF>d<TE>";
    using K = PopupKind;
    using A = PopupAction;
    // The plain numbers in `kind` match the tags in the markup: 0 goes with testoHtml and 1 with
    // internetLink. In a row that expects None, kind, index and inLink are fillers that aren't
    // compared.
    struct Case {
        const char* what;
        std::string markup;
        std::string click;
        PopupKind mode;
        PopupAction action;
        uint8_t kind;
        int32_t index;
        bool inLink; // the object lies in a link (PopupLinkChar set)
    } cases[] = {
        {"right click on text", "abc def", "b", K::MenuWriting, A::BlockPopup, 0, 1, false},
        {"left click on text", "abc def", "b", K::ClickNavigating, A::None, 0, 0, false},
        {"left click writing", pageLink, "a", K::ClickWriting, A::None, 0, 0, false},
        {"page link followed", pageLink, "a", K::ClickNavigating, A::PageJump, 0, 2, false},
        {"page link in reader", pageLink, "a", K::ClickOutsideEditor, A::PageJump, 0, 2, false},
        {"page link right click writing", pageLink, "a", K::MenuWriting, A::PageJump, 0, 2, false},
        {"page link retargeted", pageLink, "a", K::MenuNavigating, A::EditObjectProperties, 0, 2,
         false},
        {"text after the link", pageLink, "resto", K::ClickNavigating, A::None, 0, 0, false},
        {"URL followed", urlLink, "rete", K::ClickOutsideEditor, A::FollowUrl, 1, url, false},
        {"URL pop-up", urlLink, "rete", K::MenuNavigating, A::ObjectPopup, 1, url, false},
        {"URL without target", missing, "rete", K::MenuWriting, A::EditObjectProperties, 1, 7,
         false},
        {"picture in a link", pictureInLink, Tag(immagine, picture), K::MenuWriting, A::ObjectPopup,
         immagine, picture, true},
        {"picture in a link followed", pictureInLink, Tag(immagine, picture), K::ClickNavigating,
         A::PageJump, 0, 2, false},
        {"cell after a nested table", nested, "zz", K::MenuWriting, A::ObjectPopup, tabellaHtml,
         outer, false},
    };
    // The row with the nested table has to stay last, since the two checks after the loop read the
    // state and the text it leaves behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(c.markup);
        // No row expects 99 or -5, so a value left over from the row before can't pass for a fresh
        // result.
        CurrentObjectKind = 99;
        CurrentObjectIndex = -5;
        const int x = Press(c.click);
        EXPECT_EQ(FindEditorPopup(editor, c.mode, x, false), c.action);
        if (c.action == A::None) continue;
        EXPECT_EQ(CurrentObjectKind, c.kind);
        EXPECT_EQ(CurrentObjectIndex, c.index);
        // PopupLinkChar is negative when the object found isn't inside a link. A navigating click
        // on the linked picture reports the link itself as the object, so that row expects false
        // although the picture is the same.
        EXPECT_EQ(editor.PopupLinkChar >= 0, c.inLink);
    }
    // The cell is counted in the outer table: the nested table's cells are passed.
    EXPECT_EQ(CurrentCell, 1);
    EXPECT_EQ(editor.PopupObjectChar, At(Tag(tabellaHtml, outer)));
}

// The same press on the same link is asked about three times. What changes is the selection and
// then the timer, so the differing answers come from those two alone.
TEST_F(EditorPopupTest, ASelectionGetsTheTextPopupAndAPendingJumpNothing) {
    struct Timer : PageJumpTimer {
        bool pending = true;
        void Arm(int32_t) override {}
        bool Pending() const override { return pending; }
    } timer;
    Lay(Tag(testoHtml, 2) + "vai<%>");
    const int x = Press("a");
    // The selection outranks the link under the mouse: even a navigating click, which would
    // otherwise jump to page 2, gets the text pop-up.
    editor.HasSelection = true;
    EXPECT_EQ(FindEditorPopup(editor, PopupKind::ClickNavigating, x, false),
              PopupAction::BlockPopup);
    EXPECT_EQ(CurrentObjectKind, testoHtml);
    EXPECT_EQ(CurrentObjectIndex, 1) << "the editor's page";
    editor.HasSelection = false;
    editor.Setup.NavigationTimer = &timer;
    EXPECT_EQ(FindEditorPopup(editor, PopupKind::ClickNavigating, x, false), PopupAction::None);
    // With the timer idle again the click jumps, which shows that the None before it came from the
    // pending jump and not from the place clicked.
    timer.pending = false;
    EXPECT_EQ(FindEditorPopup(editor, PopupKind::ClickNavigating, x, false), PopupAction::PageJump);
}

// A link just made stands at the caret with no target: its target is asked for.
TEST_F(EditorPopupTest, ALinkJustMadeAsksForItsTarget) {
    Lay("a " + Tag(internetLink, NoObjectIndex) + "nuovo<%>");
    Caret(At("<$"));
    // The x is that of the caret's own character, so no Press is needed. The last argument, true
    // in this call and false in the other tests here, goes with a link that has just been made.
    const int x = editor.XPos[editor.CaretState.CaretChar];
    EXPECT_EQ(FindEditorPopup(editor, PopupKind::MenuWriting, x, true),
              PopupAction::EditObjectProperties);
    EXPECT_EQ(CurrentObjectKind, internetLink);
    EXPECT_EQ(editor.PopupObjectChar, At("<$"));
}

// PlanObjectPopup takes no object as an argument. It works on the current object globals, which
// the first half fills through FindEditorPopup and the second half sets directly.
TEST_F(EditorPopupTest, ObjectPopupsShowTheirNameAndTheItemsOfTheMode) {
    const int32_t picture = AddPicture(40, 20, "foto");
    const int32_t program = AddProgram("calcolatrice");
    Lay("x " + Tag(programma, program) + "ab" + Tag(immagine, picture) + "cd<%>");
    const int x = Press(Tag(immagine, picture));
    // Must run before the plan is made, as it selects the picture as the current object and notes
    // the link around it. The assertion stops the test if that fails, since the captions below
    // would then mean nothing.
    ASSERT_EQ(FindEditorPopup(editor, PopupKind::MenuWriting, x, false), PopupAction::ObjectPopup);
    std::optional<PopupPlan> plan = PlanObjectPopup(editor, PopupKind::MenuWriting);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->popup, "PopImmagine");
    EXPECT_EQ(plan->Item("Sostituisciquestaimmagine1")->caption, "Sostituisci immagine: foto");
    EXPECT_TRUE(plan->Item("Sostituisciquestaimmagine1")->enabled);
    EXPECT_TRUE(plan->Item("SettaProprieta1")->visible);
    // The picture lies in a link to a program, so its pop-up also offers to follow that link, with
    // a caption worded for the program.
    EXPECT_EQ(plan->Item("SeguiLink1")->caption, "Lancia programma...");
    EXPECT_TRUE(plan->Item("Taglia3")->visible);

    // The picture found above is still the current object. Outside writing the same item turns
    // into a plain label: it keeps the name "foto" but loses the verb and is disabled, while the
    // editing items disappear.
    editor.Setup.Editing = 0;
    plan = PlanObjectPopup(editor, PopupKind::MenuNavigating);
    EXPECT_EQ(plan->Item("Sostituisciquestaimmagine1")->caption, "Immagine: foto");
    EXPECT_FALSE(plan->Item("Sostituisciquestaimmagine1")->enabled);
    EXPECT_FALSE(plan->Item("SettaProprieta1")->visible);
    EXPECT_FALSE(plan->Item("Taglia3")->visible);

    // The start of the address picks the caption. The second address begins with a blank, so the
    // scheme has to be recognised behind leading blanks.
    struct UrlCase {
        const char* address;
        const char* fetch;
    } urls[] = {{"mailto:a@b.it", "Mail..."},
                {" tavo:altro.kvx", "Salta a pagina in altro ipertesto..."},
                {"http://a.it/", "Prendi dalla rete..."}};
    for (const UrlCase& u : urls) {
        CurrentObjectKind = internetLink;
        CurrentObjectIndex = AddUrl(u.address);
        plan = PlanObjectPopup(editor, PopupKind::MenuOutsideEditor);
        EXPECT_EQ(plan->popup, "PopInternetLink");
        EXPECT_EQ(plan->Item("Prendidallarete2")->caption, u.fetch);
        // The address is shown as it was stored, leading blank included, so the second row's
        // caption has two blanks after the colon.
        EXPECT_EQ(plan->Item("SostLink1")->caption, std::string("URL: ") + u.address);
        EXPECT_FALSE(plan->Item("CambiaLink1")->visible);
    }

    CurrentObjectKind = tabellaHtml;
    CurrentObjectIndex = AddTable(1, 1, "orari");
    plan = PlanObjectPopup(editor, PopupKind::MenuNavigating);
    EXPECT_EQ(plan->Item("ProprietaTabella1")->caption, "Propriet\xE0 tabella: orari");
    EXPECT_FALSE(plan->Item("ProprietaTabella1")->enabled);
    EXPECT_FALSE(plan->Item("Righe1")->visible);
    // Setup.Editing is still 0 from above, so it is the mode passed in that brings the row item
    // back.
    EXPECT_TRUE(PlanObjectPopup(editor, PopupKind::MenuWriting)->Item("Righe1")->visible);

    CurrentObjectKind = keyword;
    // A keyword has no object pop-up, and the plan comes back empty. Callers have to test the
    // optional before they use it.
    EXPECT_FALSE(PlanObjectPopup(editor, PopupKind::MenuWriting));
}

// PlanBlockPopup works from three flags without an editor, so the rows need no page text.
TEST_F(EditorPopupTest, TheTextPopupOffersWhatTheModeAndTheSelectionAllow) {
    struct Case {
        bool writing, selection, floating;
        // Items named in neither list go unchecked. The second row, for instance, looks at nothing
        // but the item for a floating window.
        std::vector<std::string> shown, hidden;
    } cases[] = {
        {true,
         false,
         false,
         {"Incolla1", "Proprietaframe1", "Mostratoolbar1", "N7"},
         {"Copia1", "Copiatesto2", "Taglia1", "Elimina1", "Proprietfinestralibera1"}},
        {true, false, true, {"Proprietfinestralibera1"}, {}},
        {true, true, false, {"Copia1", "Taglia1", "Elimina1", "Copiatesto2", "N9"}, {}},
        {false,
         true,
         false,
         {"Copiatesto2"},
         {"Copia1", "Taglia1", "Elimina1", "Incolla1", "Proprietaframe1"}},
    };
    for (const Case& c : cases) {
        // The trace shows writing and selection as digits, such as "11". The first two rows both
        // read "10", because floating isn't part of it.
        SCOPED_TRACE(std::to_string(c.writing) + std::to_string(c.selection));
        const PopupPlan plan = PlanBlockPopup(c.writing, c.selection, c.floating);
        EXPECT_EQ(plan.popup, "PopBlocchi");
        for (const std::string& name : c.shown) EXPECT_TRUE(plan.Item(name)->visible) << name;
        for (const std::string& name : c.hidden) EXPECT_FALSE(plan.Item(name)->visible) << name;
    }
}

} // namespace
} // namespace tavo::test
