// Forms in the program as it is wired: a page with a field of every kind filled in with the
// mouse and the keys and sent by GET and by POST to a CGI program under a real web server,
// whose answer page is shown; image buttons, radio groups, Reset, dynamic fields filled from
// the query script, and floating frames.
#include "AppFixture.h"

#include "app/ProgramMode.h"
#include "app/TfText_m.h"
#include "document/ControlMetrics.h"
#include "document/LayoutObjectHost.h"
#include "document/view/EmbeddedControl.h"
#include "document/view/SelfDrawnToggles.h"
#include "net/forms/TfStoDial.h"

#include "MediaFiles.h"
#include "MouseAtPlace.h"
#include "Screenshots.h"
#include "SharedLighttpd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace tavo::test {
namespace {

// Each test builds records in the global ObjectStore, spells them as tags in a page's markup and
// shows that page; ControlWidget then finds the widget made for a reference. Records are filled in
// before the page is shown, and the widgets are then clicked where they stand on screen. The
// server is shared by the tests, so its URL is asked for when a form is built.
class FormSubmitTest : public SharedLighttpd<AppTest, LighttpdServer::FormTargets> {
protected:
    // The base fixture is set up first, then the globals are put back and the settings file is
    // written, so that it is in place when Open starts the program.
    void SetUp() override {
        AppTest::SetUp();
        // An answer page of the test before left the program browsing.
        ProgramMode = EditorMode;
        // The address is a global like the mode, so it outlives a test as well and is cleared with
        // it.
        BrowseUrl.clear();
        WriteIni("[Opzioni]\r\nLavoroPath=" + work + "\r\nDbTest=1\r\nBrowse=1\r\n");
    }

    // The fixed window size gives the layout the same room in each test, which the clicks at real
    // places depend on.
    TfPrinc& Open() {
        TfPrinc& w = Start();
        w.resize(900, 700);
        Settle();
        return w;
    }
    // Waits with the event loop running, so timers, repaints and network replies are handled
    // meanwhile; a plain sleep would hold them up.
    static void Settle(int ms = 300) { QTest::qWait(ms); }

    // Makes the record and returns a reference packing its kind and slot number. The subtype picks
    // the control: 1 is a line of text, 2 a masked one, 4 a multi-line note, 6 a radio button, 7 a
    // check box, 8 a list. Callers adjust the record further before the page is shown, such as the
    // width of 12 set here.
    static ObjectRef Field(uint8_t subtype, const char* name, const char* value = "") {
        const int32_t i = AllocObjectSlot(inputStat);
        TFormFieldRecord& f = ObjectStore.FormField(i);
        f.Subtype = subtype;
        f.Name.assign(name);
        f.SetValue(value);
        f.WidthChars() = 12;
        f.ShowValue() = 1;
        return MakeObjectRef(inputStat, uint32_t(i));
    }
    // Subtype 1 sends the form, 2 is the image button that sends the click's position, and 3
    // resets. An image button also needs its Picture set by the caller.
    static ObjectRef Button(uint8_t subtype, const char* name, const char* caption) {
        const int32_t i = AllocObjectSlot(bottoneCGI);
        TFormButtonRecord& b = ObjectStore.FormButton(i);
        b.Subtype = subtype;
        b.Name.assign(name);
        b.Caption.assign(caption);
        return MakeObjectRef(bottoneCGI, uint32_t(i));
    }
    // The method travels in Subtype, 1 for GET and 2 for POST, and the action is a full URL on the
    // test server.
    static ObjectRef FormStart(uint8_t method, const std::string& action) {
        const int32_t i = AllocObjectSlot(inizioForm);
        ObjectStore.FormStart(i).Subtype = method;
        ObjectStore.FormStart(i).Action.assign(action);
        return MakeObjectRef(inizioForm, uint32_t(i));
    }
    static std::string Tag(ObjectRef ref) { return MakeObjectTag(ref); }

    // Shows `markup` as page 0.
    void ShowInReader(TfPrinc& w, const std::string& markup) {
        // The stored text carries its closing zero as a counted character, hence the explicit '\0'
        // added to the string.
        ObjectStore.Page(0).SetStoredText(markup + '\0');
        // Reader view is entered before the page is shown, so the controls looked up afterwards
        // belong to the page as a reader has it.
        w.EnterReaderView();
        w.ShowPage(0, true, false, true);
        Settle();
    }
    // The cast gives null for a widget of another class as well as for none, so callers check the
    // result before using it.
    template <class T = QWidget> static T* Control(ObjectRef ref) {
        return dynamic_cast<T*>(ControlWidget(ref));
    }
    // A click at `at` inside `control`, given to the widget found there on screen.
    static QWidget* ClickAt(QWidget* control, QPoint at) {
        // The point goes from the control's coordinates to the window's and then to those of the
        // widget hit. If something covers the control, the cover gets the click and is returned,
        // which a caller sees by comparing the result with the control.
        QWidget* top = control->window();
        const QPoint p = control->mapTo(top, at);
        QWidget* under = top->childAt(p);
        // childAt gives null where no child lies, and the click then goes to the window itself.
        if (!under) under = top;
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(top, p));
        return under;
    }
    // Reads the markup of whichever page is current, so after a form is sent this is the answer
    // and no longer the form.
    static std::string ShownText() { return ObjectStore.Page(CurrentPage).Markup(); }

    // A form with one field of every kind.
    struct EveryKind {
        ObjectRef start, name, password, file, note, hidden, red, blue, member, cities, means,
            comment, send, clip;
    };
    // Only makes the records; nothing is seen until EveryKindMarkup puts their tags into a page.
    EveryKind EveryKindForm(uint8_t method) {
        EveryKind f;
        f.start = FormStart(method, server->url("/cgi-bin/formecho.cgi"));
        f.name = Field(1, "nome");
        f.password = Field(2, "pw");
        f.file = Field(3, "allegato");
        f.note = Field(4, "nota");
        // ObjectRefIndex takes the slot number back out of the reference, to reach the record
        // Field has made.
        ObjectStore.FormField(int32_t(ObjectRefIndex(f.note))).Columns() = 20;
        ObjectStore.FormField(int32_t(ObjectRefIndex(f.note))).Rows() = 3;
        f.hidden = Field(5, "nascosto", "h1");
        // The two radio buttons form a group by sharing the name "colore". Red starts out checked,
        // so the later click on blue has a choice to take away.
        f.red = Field(6, "colore", "rosso");
        ObjectStore.FormField(int32_t(ObjectRefIndex(f.red))).Checked() = 1;
        f.blue = Field(6, "colore", "blu");
        f.member = Field(7, "iscritto", "si");
        f.cities = Field(8, "citta");
        TFormFieldRecord& cities = ObjectStore.FormField(int32_t(ObjectRefIndex(f.cities)));
        cities.WidthChars() = 3;
        // With multiple selection one field can send several pairs, here "citta = rm" and "citta =
        // na".
        cities.MultipleSelection() = 1;
        // Each option takes three lines: the text shown, the value sent and a mark that may be
        // empty. "Napoli", "na" and an empty line show Napoli and send na.
        cities.SetBlockText("Roma\r\nrm\r\n\r\nMilano\r\nmi\r\n\r\nNapoli\r\nna\r\n\r\n");
        f.means = Field(9, "mezzo");
        // Treno has an X on its third line. FillIn never touches this field, and the answer must
        // still hold "mezzo = T".
        ObjectStore.FormField(int32_t(ObjectRefIndex(f.means)))
            .SetBlockText("Treno\r\nT\r\nX\r\nAereo\r\nA\r\n\r\n");
        // A field of this subtype sends nothing: its name must not turn up in the answer.
        f.comment = Field(10, "commento");
        f.send = Button(1, "invia", "Invia");
        // A sound with the player's buttons beside the form: clips send nothing.
        const std::string wave = (dir / "suono.wav").string();
        WriteWaveTone(wave, 200);
        // The clip doesn't hold its path; it names the slot of a link record that does, so the
        // link is made first.
        const int32_t file = AllocObjectSlot(genLink);
        ObjectStore.GenLink(file).Status = 0;
        ObjectStore.GenLink(file).SetSourcePath(wave);
        const int32_t clip = AllocObjectSlot(multiMedia);
        ObjectStore.Multimedia(clip).Subtype = 1;
        ObjectStore.Multimedia(clip).RepeatCount = 1;
        ObjectStore.Multimedia(clip).MediaFile = file;
        f.clip = MakeObjectRef(multiMedia, uint32_t(clip));
        return f;
    }
    // The form start's tag stands ahead of the fields and the send button. The labels are plain
    // text, and the hidden field's tag has none.
    static std::string EveryKindMarkup(const EveryKind& f) {
        return "Modulo:" + Tag(f.start) + "Nome " + Tag(f.name) + " Parola " + Tag(f.password) +
               "<BR>File " + Tag(f.file) + "<BR>Nota " + Tag(f.note) + Tag(f.hidden) +
               "<BR>Rosso " + Tag(f.red) + " Blu " + Tag(f.blue) + " Iscritto " + Tag(f.member) +
               "<BR>Citt&agrave; " + Tag(f.cities) + " Mezzo " + Tag(f.means) + Tag(f.comment) +
               "<BR>" + Tag(f.send) + " Ascolta " + Tag(f.clip);
    }
    // Fills the form in as a reader would, with the mouse and the keys.
    static void FillIn(const EveryKind& f) {
        // A failed ASSERT leaves only this function, so the caller goes on and sends the form with
        // whatever was filled in by then.
        auto* name = Control<QLineEdit>(f.name);
        ASSERT_NE(name, nullptr);
        ASSERT_TRUE(name->isVisible());
        // The click returns the widget it hit, so this also shows that nothing lies over the
        // field.
        EXPECT_EQ(ClickAtItsPlace(name), name);
        QTest::keyClicks(name, "Anna Rossi");
        auto* password = Control<QLineEdit>(f.password);
        EXPECT_EQ(ClickAtItsPlace(password), password);
        QTest::keyClicks(password, "segreta");
        // One mark for each of the seven letters of "segreta"; the field itself still holds the
        // real text, which the answer must show.
        EXPECT_EQ(password->displayText(), QString("#######"));
        auto* note = Control<QPlainTextEdit>(f.note);
        ASSERT_NE(note, nullptr);
        // In a scrolling text widget the viewport is what lies under the mouse, so clicks and keys
        // go there.
        ClickAtItsPlace(note->viewport());
        QTest::keyClicks(note->viewport(), "riga uno");
        // Return has to start a new line in the note and not send the form; the echo shows the two
        // lines joined by a line break.
        QTest::keyClick(note->viewport(), Qt::Key_Return);
        QTest::keyClicks(note->viewport(), "riga due");
        auto* blue = Control<TRadioButtonT>(f.blue);
        ASSERT_NE(blue, nullptr);
        EXPECT_EQ(ClickAtItsPlace(blue), blue);
        EXPECT_TRUE(blue->Checked());
        EXPECT_FALSE(Control<TRadioButtonT>(f.red)->Checked()) << "one name, one choice";
        auto* member = Control<TCheckBoxT>(f.member);
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(ClickAtItsPlace(member), member);
        // A list field's control is a panel, and the list itself is its Choice.
        auto* cities = dynamic_cast<OptionFieldPanel*>(ControlWidget(f.cities));
        ASSERT_NE(cities, nullptr);
        auto* list = qobject_cast<QListWidget*>(cities->Choice);
        // Rows 0 and 2 are Roma and Napoli. The second plain click must leave the first row
        // selected, as both rm and na are expected in the answer.
        ClickItemAtItsPlace(list, list->model()->index(0, 0));
        ClickItemAtItsPlace(list, list->model()->index(2, 0));
    }
    static void ExpectEveryKindSent(const std::string& page) {
        // Each pair is searched for by itself, so their order in the answer does not matter. The
        // list has eleven entries, with "citta" in it twice.
        for (const char* pair :
             {"nome = Anna Rossi", "pw = segreta", "nota = riga uno<BR>\nriga due", "nascosto = h1",
              "colore = blu", "iscritto = si", "citta = rm", "citta = na", "mezzo = T",
              "invia = Invia", "allegato = questa voce"}) {
            EXPECT_NE(page.find(pair), std::string::npos) << pair << "\n" << page;
        }
        // An unchecked radio button sends no pair, so of the group only blue may appear.
        EXPECT_EQ(page.find("colore = rosso"), std::string::npos);
        EXPECT_EQ(page.find("commento"), std::string::npos);
    }

    // The form filled in and sent by `method` (1 GET, 2 POST); the echo's answer shown.
    void SendEveryKind(uint8_t method) {
        TfPrinc& w = Open();
        const EveryKind f = EveryKindForm(method);
        ShowInReader(w, EveryKindMarkup(f));
        if (method == 2) SaveScreenshot(w, "form_every_field_kind");
        ASSERT_NE(ControlWidget(f.start), nullptr);
        // The form start's marker shows to authors only.
        EXPECT_EQ(ControlWidget(f.start)->isVisible(),
                  w.PageView->Engine().Setup.Mode == ModeEditor);
        ASSERT_NE(ControlWidget(f.clip), nullptr);
        // The player's button is found by its object name inside the clip's control.
        EXPECT_NE(ControlWidget(f.clip)->findChild<QWidget*>("BPlay"), nullptr);
        FillIn(f);
        auto* send = Control<QPushButton>(f.send);
        ASSERT_NE(send, nullptr);
        EXPECT_EQ(ClickAtItsPlace(send), send);
        // Longer than the usual wait, because the request has to reach the server, run the script
        // and come back through the event loop.
        Settle(600);

        // The mode changes only if an answer came; stopping here keeps the form's own page from
        // being searched as if it were the answer.
        ASSERT_EQ(ProgramMode, WebBrowsing) << sink.lastText();
        const std::string page = ShownText();
        EXPECT_NE(page.find(method == 1 ? "Metodo: GET" : "Metodo: POST"), std::string::npos)
            << page;
        // Only a POST carries its pairs in a body, so only there is a content type expected.
        if (method == 2) {
            EXPECT_NE(page.find("CONTENT_TYPE: application/x-www-form-urlencoded"),
                      std::string::npos);
            SaveScreenshot(w, "form_answer_page");
        }
        ExpectEveryKindSent(page);
        // The request memo shows the password masked.
        const std::string pairs = fText_m->MPostGet->toPlainText().toStdString();
        EXPECT_NE(pairs.find("pw=*******"), std::string::npos) << pairs;
        EXPECT_EQ(pairs.find("segreta"), std::string::npos);
        // Eleven as in ExpectEveryKindSent: ten names, of which "citta" counts twice for its two
        // cities. The unchecked red, the comment and the clip add none.
        EXPECT_EQ(w.FormVariables.size(), 11u);
    }
};

TEST_F(FormSubmitTest, EveryKindOfFieldFilledInAndSentByGet) { SendEveryKind(1); }
TEST_F(FormSubmitTest, EveryKindOfFieldFilledInAndSentByPost) { SendEveryKind(2); }

TEST_F(FormSubmitTest, AnImageButtonSendsWhereItWasClickedAndResetRestoresTheFields) {
    TfPrinc& w = Open();
    // The picture has a size but no file. Its 60 by 40 leave room for the click at (12, 34) made
    // further down.
    const int32_t picture = AllocObjectSlot(immagine);
    ObjectStore.Image(picture).Status = 0;
    ObjectStore.Image(picture).Width = 60;
    ObjectStore.Image(picture).Height = 40;
    const ObjectRef start = FormStart(2, server->url("/cgi-bin/formecho.cgi"));
    const ObjectRef name = Field(1, "nome", "iniziale");
    const ObjectRef reset = Button(3, "", "Ricomincia");
    const ObjectRef map = Button(2, "mappa", "");
    // The button names its picture by slot number, not by a reference.
    ObjectStore.FormButton(int32_t(ObjectRefIndex(map))).Picture = picture;
    ShowInReader(w, Tag(start) + Tag(name) + Tag(reset) + "<BR>" + Tag(map));

    auto* edit = Control<QLineEdit>(name);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QString("iniziale"));
    ClickAtItsPlace(edit);
    QTest::keyClicks(edit, " cambiato");
    EXPECT_EQ(ClickAtItsPlace(Control(reset)), Control(reset));
    Settle();
    // The control is looked up again because Reset rebuilds the page, so the pointer taken before
    // may be dead. The image button is fetched after Reset for the same reason.
    ASSERT_NE(Control<QLineEdit>(name), nullptr);
    EXPECT_EQ(Control<QLineEdit>(name)->text(), QString("iniziale"))
        << "Reset shows the page again";

    QWidget* box = Control(map);
    ASSERT_NE(box, nullptr);
    // The point counts from the control's own corner, and the script must receive just these
    // numbers as mappa.x and mappa.y.
    EXPECT_EQ(ClickAt(box, QPoint(12, 34)), box);
    Settle(600);
    ASSERT_EQ(ProgramMode, WebBrowsing) << sink.lastText();
    const std::string page = ShownText();
    EXPECT_NE(page.find("mappa.x = 12"), std::string::npos) << page;
    EXPECT_NE(page.find("mappa.y = 34"), std::string::npos) << page;
}

TEST_F(FormSubmitTest, ADynamicListIsFilledByTheQueryScriptAndSendsItsChoice) {
    TfPrinc& w = Open();
    // Host, port and script directory must be set before the page is shown, since the list's
    // exchange with the server runs during layout.
    fStoDial->Dialogue().DialogueHost = "127.0.0.1";
    fStoDial->Dialogue().DialoguePort = server->port();
    ProgramSettings.TavoBaseDir2 = "/cgi-bin/cgi-tavo/";
    const ObjectRef start = FormStart(1, server->url("/cgi-bin/formecho.cgi"));
    const int32_t i = AllocObjectSlot(inputDin);
    TDynamicFieldRecord& d = ObjectStore.DynamicField(i);
    // Dynamic fields number their subtypes apart from the static ones: 6 is a list here, while in
    // Field it is a radio button.
    d.Subtype = 6;
    d.Name.assign("dove");
    d.WidthChars = 3;
    d.FillMode = 1;
    d.Source.assign("citta");
    d.QueryWord2.assign("tutte");
    d.SetBlockText("elenco");
    const ObjectRef list = MakeObjectRef(inputDin, uint32_t(i));
    const ObjectRef send = Button(1, "", "Vai");
    ShowInReader(w, Tag(start) + "Dove: " + Tag(list) + Tag(send));

    auto* panel = dynamic_cast<OptionFieldPanel*>(ControlWidget(list));
    ASSERT_NE(panel, nullptr);
    auto* choice = qobject_cast<QListWidget*>(panel->Choice);
    // The record spells out none of these options, so a count of three shows that the script was
    // asked and its answer read.
    ASSERT_EQ(choice->count(), 3) << "the cities the script answered";
    EXPECT_EQ(choice->item(1)->text(), QString("Milano"));
    // Values runs parallel to the rows: a click on row 2 selects the entry whose value is "na".
    EXPECT_EQ(panel->Values, (std::vector<std::string>{"rm", "mi", "na"}));
    ClickItemAtItsPlace(choice, choice->model()->index(2, 0));
    EXPECT_EQ(ClickAtItsPlace(Control(send)), Control(send));
    Settle(600);
    EXPECT_NE(ShownText().find("dove = na"), std::string::npos) << ShownText();
}

// Returns the slot number, which is what frames and page jumps take. Page 0 is there already and
// is written to directly.
static int32_t NewPage(const std::string& markup) {
    const int32_t page = AllocObjectSlot(testoHtml);
    ObjectStore.Page(page).Status = 0;
    ObjectStore.Page(page).SetStoredText(markup + '\0');
    return page;
}

// A floating frame is kept as a form field record with its own subtype, so it gets an inputStat
// reference and tag. The page is held by number only, so it may be one that contains this very
// frame.
static ObjectRef FloatingFrame(int32_t page) {
    const int32_t i = AllocObjectSlot(inputStat);
    TFormFieldRecord& f = ObjectStore.FormField(i);
    f.Subtype = TFormFieldRecord::FloatingFrame;
    f.SetFrameWidth(320);
    f.SetFrameHeight(120);
    f.FrameScrolling() = 1;
    f.FrameMarginHeight() = 2;
    f.FrameMarginWidth() = 2;
    f.SetFrameBorderColor(0x808080);
    f.SetFramePageShown(page);
    return MakeObjectRef(inputStat, uint32_t(i));
}

TEST_F(FormSubmitTest, AFloatingFrameShowsItsPageAndKeepsWhatWasTypedInIt) {
    TfPrinc& w = Open();
    const int32_t inner = NewPage("Dentro la cornice");
    const ObjectRef frame = FloatingFrame(inner);
    ObjectStore.Page(0).SetStoredText("Fuori<BR>" + MakeObjectTag(frame) + "<BR>sotto\0");
    // Shown without ShowInReader, so the program stays in the editor mode set at the start, where
    // the frame's text can be typed into.
    w.ShowPage(0, true, false, true);
    Settle();
    auto* editor = qobject_cast<TKVEdit*>(ControlWidget(frame));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // The width is kept as asked, while the editor comes out 6 lower than the 120 of the record.
    EXPECT_EQ(editor->size(), QSize(320, 114));
    EXPECT_NE(std::string(editor->Engine().Text).find("Dentro la cornice"), std::string::npos);
    SaveScreenshot(w, "floating_frame_page");

    // A click in the frame's page puts the caret there; the keys then type into it.
    QWidget* box = editor->PaintBox();
    EXPECT_EQ(ClickAt(box, QPoint(box->width() - 30, 12)), box);
    // Keys are sent to the main window's Edit1 and reach whichever editor is active. Without the
    // frame's editor active, XYZ would not land in the inner page.
    ASSERT_EQ(ActiveEditor, editor);
    QTest::keyClicks(w.Edit1, "XYZ");
    EXPECT_NE(std::string(editor->Engine().Text).find("XYZ"), std::string::npos);
    // So far the typing was looked for only in the frame's engine; once page 0 is shown again it
    // must be in the inner page's record too.
    w.ShowPage(0, true, true, true);
    Settle();
    EXPECT_NE(std::string(ObjectStore.Page(inner).Markup()).find("XYZ"), std::string::npos)
        << ObjectStore.Page(inner).Markup();
    EXPECT_NE(std::string(ObjectStore.Page(0).Markup()).find("Fuori"), std::string::npos);
}

TEST_F(FormSubmitTest, AFloatingFrameShowingAPageOpenAroundItIsRefused) {
    TfPrinc& w = Open();
    // Page 0 shows page B in a frame, and B shows page 0 in one of its own.
    const int32_t b = NewPage("B");
    // Closes the circle from page 0 to B and back to 0, which would open frames without end if it
    // were followed.
    ObjectStore.Page(b).SetStoredText("B " + MakeObjectTag(FloatingFrame(0)) + '\0');
    const ObjectRef outer = FloatingFrame(b);
    ObjectStore.Page(0).SetStoredText("A " + MakeObjectTag(outer) + '\0');
    w.ShowPage(0, true, false, true);
    Settle();
    auto* frame = qobject_cast<TKVEdit*>(ControlWidget(outer));
    ASSERT_NE(frame, nullptr) << "B is shown";
    // Only the inner step is refused: the outer frame still shows B.
    EXPECT_EQ(frame->Engine().Spec.Page, b);
    EXPECT_NE(sink.lastText().find("gi\xE0 aperta"), std::string::npos) << sink.lastText();
    // findChildren searches the whole tree below the view, so a frame opened inside B would be
    // counted too.
    EXPECT_EQ(w.PageView->findChildren<TKVEdit*>().size(), 1u) << "page 0 is not opened again";
}

// A dynamic field's exchange lets events through while the page is laid out: a page jump
// that fell due meanwhile would free the editor under its layout, so it waits.
TEST_F(FormSubmitTest, PageJumpsWaitWhileALayoutWaitsOnAServer) {
    TfPrinc& w = Open();
    const int32_t other = NewPage("Altra pagina");
    ASSERT_EQ(CurrentPage, 0);
    {
        // The hold lasts as long as this object, that is to the end of the block.
        const TimerHold exchange;
        w.TimLinkTag = other;
        w.TimLink->start();
        Settle();
        EXPECT_EQ(CurrentPage, 0);
        // Still active means the jump is put off and not lost.
        EXPECT_TRUE(w.TimLink->isActive());
    }
    // With the hold gone, the timer that kept running makes the jump.
    Settle();
    EXPECT_EQ(CurrentPage, other);
}

} // namespace
} // namespace tavo::test
