// The static and dynamic form element dialogs pressed with the mouse and typed into:
// new elements of the types, stored values shown and kept, the rules on names.
#include "app/TFdinam.h"
#include "app/TFstatic.h"

#include "app/DialogControls.h"

#include "DialogFixture.h"
#include "GridTyping.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

namespace tavo::test {
namespace {

using form::EditText;

// Opens the static and dynamic form element dialogs on records in the object store, works them
// with mouse and keys, and compares the records after OK. A dialog is first prepared for a new
// element or given the index of a stored one, then shown, edited and accepted. The button and
// notebook page of a type count from 0 while the stored Subtype counts from 1, so button 7 gives
// Subtype 8. The tests count on the empty store the fixture prepares: the first object of a kind
// is expected in slot 0.
class FormElementDialogsTest : public DialogTest {
protected:
    // A record without a block gives "(none)", so a failed comparison shows it as such instead of
    // following a null pointer.
    static std::string Block(const TBlockElementHead& r) { return r.Block ? *r.Block : "(none)"; }
};

TEST_F(FormElementDialogsTest, NewListTakesItsOptionsFromTheGrid) {
    TFstatic d;
    d.PrepareNewStaticElement();
    Show(d);
    EXPECT_EQ(FromQString(d.windowTitle()), "Elementi statici di un modulo (o form)");
    EXPECT_EQ(d.note->PageIndex(), 0);
    EXPECT_TRUE(d.TypeButtons[0]->isChecked());
    EXPECT_EQ(d.StringGrid1->rowCount(), 10);

    Press(d.TypeButtons[7]); // Blist
    EXPECT_EQ(d.note->PageIndex(), 7);
    // The row count sizes the grid, here from 10 rows down to 3, so it is typed before the cells
    // are filled.
    Type(d.Erows7, "3");
    EXPECT_EQ(d.StringGrid1->rowCount(), 3);
    const char* cells[3][3] = {{"Roma", "rm", "X"}, {"Milano", "mi", ""}, {"Pisa", "pi", ""}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (*cells[r][c]) TypeIntoCell(d.StringGrid1, r, c, ToQString(cells[r][c]));
    Press(d.CBmultiple);
    Type(d.Esize7, "4");
    // A name beginning "pagid" is kept for buttons.
    Type(d.Ename, "pagid3");
    // Only the first letter is replaced, which is enough for the name to stop beginning with
    // "pagid".
    EXPECT_EQ(FromQString(d.Ename->text()), "_agid3");
    SaveScreenshot(d, "TFstatic_list");
    Press(d.Bok);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    // The low digits are the slot, 0 for the first element in an empty store, and the record is
    // read from there next.
    EXPECT_EQ(d.StaticRef, 0x14000000);
    const TFormFieldRecord& r = ObjectStore.FormField(0);
    EXPECT_EQ(r.Subtype, 8);
    EXPECT_EQ(r.Name.str(), "_agid3");
    // The offsets are written as record positions less 97, where Body begins: 178 is Body[81]. The
    // three bytes hold the 3 rows, the size 4 and the multiple choice ticked above.
    EXPECT_EQ(r.Body[178 - 97], 3);
    EXPECT_EQ(r.Body[179 - 97], 4);
    EXPECT_EQ(r.Body[182 - 97], 1);
    // Each row is stored as three cells, each ended by a newline, so cells left empty still keep
    // their place. The length is given because the text ends in a zero byte, which a plain literal
    // would lose: 10 + 11 + 9 characters and the zero make 31.
    EXPECT_EQ(Block(r), std::string("Roma\nrm\nX\nMilano\nmi\n\nPisa\npi\n\n\0", 31));
}

TEST_F(FormElementDialogsTest, ExistingFieldShowsItsValuesOnItsPageAndKeepsThem) {
    // A file field with an identifier and a value of the whole 79 characters, and a
    // text box whose stored text is not shown in the page.
    const int32_t file = AllocObjectSlot(inputStat);
    TFormFieldRecord& f = ObjectStore.FormField(file);
    f.Subtype = 3;
    f.Name.assign(std::string(79, 'n'));
    f.SetValue(std::string(79, 'v'));
    f.WidthChars() = 33;
    f.ShowValue() = 0;
    const int32_t memo = AllocObjectSlot(inputStat);
    TFormFieldRecord& m = ObjectStore.FormField(memo);
    m.Subtype = 4;
    m.Name.assign("note");
    m.ShowValue() = 0;
    m.Columns() = 50;
    m.Rows() = 6;
    m.SetBlockText("riga uno\nriga due");
    // Both records are written out as bytes before any dialog opens, so a field that merely
    // opening and accepting changes will show, even one with no control of its own. The loop
    // relies on the two elements being in slots 0 and 1.
    std::vector<uint8_t> before[2];
    for (int i : {0, 1}) {
        before[i].resize(TFormFieldRecord::Size);
        ObjectStore.FormField(i).Write(before[i].data());
    }

    {
        TFstatic d;
        d.SetStaticElementIndex(file);
        Show(d);
        EXPECT_EQ(d.note->PageIndex(), 2);
        EXPECT_TRUE(d.TypeButtons[2]->isChecked());
        EXPECT_EQ(EditText(d.Values[2]), std::string(79, 'v'));
        EXPECT_EQ(d.Sizes[2]->value(), 33);
        EXPECT_FALSE(d.ShowFlags[2]->isChecked());
        SaveScreenshot(d, "TFstatic_file_field");
        Press(d.Bok);
    }
    {
        TFstatic d;
        d.SetStaticElementIndex(memo);
        Show(d);
        EXPECT_EQ(d.note->PageIndex(), 3);
        EXPECT_EQ(FromQString(d.MemoMemo->toPlainText()), "riga uno\nriga due");
        Press(d.Bok);
    }
    for (int i : {0, 1}) {
        std::vector<uint8_t> after(TFormFieldRecord::Size);
        ObjectStore.FormField(i).Write(after.data());
        EXPECT_EQ(after, before[i]) << "element " << i;
    }
    // The text is compared separately, with its closing zero: 9 + 8 characters and the zero make
    // 18.
    EXPECT_EQ(Block(ObjectStore.FormField(memo)), std::string("riga uno\nriga due\0", 18));
}

TEST_F(FormElementDialogsTest, CommentLosesItsAngleBracketsAndOkDropsThePagesControl) {
    // An empty control is enough here, since only its presence in the record matters.
    class Control : public ObjectControl {};
    const int32_t index = AllocObjectSlot(inputStat);
    ObjectStore.FormField(index).Subtype = 1;
    ObjectStore.FormField(index).Control = std::make_shared<Control>();
    TFstatic d;
    d.SetStaticElementIndex(index);
    Show(d);
    Press(d.TypeButtons[9]);
    EXPECT_EQ(d.note->PageIndex(), 9);
    d.MemoComm->setFocus();
    QTest::keyClicks(d.MemoComm, "vedi <b>qui</b>");
    Press(d.Bok);
    const TFormFieldRecord& r = ObjectStore.FormField(index);
    EXPECT_EQ(r.Subtype, 10);
    // Each angle bracket becomes a hyphen and the slash stays: "</b>" turns into "-/b-". With the
    // closing zero that makes 16 characters.
    EXPECT_EQ(Block(r), std::string("vedi -b-qui-/b-\0", 16));
    // The element changed from Subtype 1 to 10, so a control made for the old type must not stay
    // attached.
    EXPECT_EQ(r.Control, nullptr);
}

// QLineEdit's own maximum length would also shorten text set from code, and a long stored value
// would be lost just by opening a dialog. The limit checked here acts on typing alone.
TEST_F(FormElementDialogsTest, TypingStopsAtTheLimitButTextPutInIsNeverCut) {
    QWidget host;
    QLineEdit* edit = form::NewEdit(&host, "E", "", {0, 0, 200, 24}, 5);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    edit->setFocus();
    QTest::keyClicks(edit, "abcdefg");
    EXPECT_EQ(FromQString(edit->text()), "abcde");
    form::SetEditText(edit, "0123456789");
    EXPECT_EQ(FromQString(edit->text()), "0123456789");
    QTest::keyClick(edit, Qt::Key_End);
    // At 10 characters with a limit of 5 the field takes no more typing, but it must still let the
    // user delete: Backspace leaves 9, which is still over the limit.
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(FromQString(edit->text()), "0123456789");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(FromQString(edit->text()), "012345678");
}

TEST_F(FormElementDialogsTest, NewDynamicElementOpensOnTheListFromAFile) {
    TFdinam d;
    d.PrepareNewDynamicElement();
    Show(d);
    EXPECT_EQ(FromQString(d.windowTitle()), "Elementi dinamici di un modulo (o form)");
    EXPECT_EQ(d.TNote1->PageIndex(), 5);
    EXPECT_TRUE(d.TypeButtons[5]->isChecked());
    EXPECT_EQ(d.TNcreadin->PageIndex(), 0);
    EXPECT_EQ(d.ListBox2->currentRow(), 1);
    // The preview takes no choice.
    QTest::mouseClick(d.ListBox2->viewport(), Qt::LeftButton, {},
                      d.ListBox2->visualItemRect(d.ListBox2->item(2)).center());
    // Row 1 was current before the click on row 2 and has to stay so.
    EXPECT_EQ(d.ListBox2->currentRow(), 1);

    Type(d.EnameList, "pagid7");
    EXPECT_EQ(FromQString(d.EnameList->text()), "_agid7");
    Press(d.CBMultiple);
    Type(d.Efile, "/srv/dati/50%.txt");
    SaveScreenshot(d, "TFdinam_list");
    Press(d.Bok);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.DynamicRef, 0x15000000);
    const TDynamicFieldRecord& r = ObjectStore.DynamicField(0);
    EXPECT_EQ(r.Subtype, 6);
    EXPECT_EQ(r.Name.str(), "_agid7");
    EXPECT_EQ(r.MultipleSelection, 1);
    EXPECT_EQ(r.WidthChars, 2);
    EXPECT_EQ(r.FillMode, 0);
    // The percent sign is dropped from the path and the rest is kept.
    EXPECT_EQ(r.QueryWord2.str(), "/srv/dati/50.txt");
}

TEST_F(FormElementDialogsTest, BlackboxElementKeepsItsQueryServerAndDatabase) {
    const int32_t index = AllocObjectSlot(inputDin);
    TDynamicFieldRecord& r = ObjectStore.DynamicField(index);
    r.Subtype = 1;
    r.Name.assign("idnome");
    r.WidthChars = 30;
    // FillMode 1 opens the inner notebook on page 1, where server and database are entered; the
    // list from a file has 0. QueryWord2 serves both: the server's name here, the file's path
    // there.
    r.FillMode = 1;
    r.QueryWord2.assign("db.example.org");
    r.Source.assign("catalogo");
    r.SetBlockText("SELECT nome\nFROM t WHERE id=\"codice\"");
    TFdinam d;
    d.SetDynamicElementIndex(index);
    Show(d);
    EXPECT_EQ(d.TNote1->PageIndex(), 0);
    EXPECT_EQ(d.TNcreadin->PageIndex(), 1);
    EXPECT_EQ(EditText(d.ENameEdit), "idnome");
    EXPECT_EQ(d.ESize->value(), 30);
    EXPECT_EQ(EditText(d.Eserver), "db.example.org");
    EXPECT_EQ(EditText(d.EDBname), "catalogo");
    // The longer explanation comes and goes with its button.
    EXPECT_FALSE(d.Memo15->isVisible());
    Press(d.Button2);
    EXPECT_TRUE(d.Memo15->isVisible());
    SaveScreenshot(d, "TFdinam_blackbox");
    Press(d.Button2);
    EXPECT_FALSE(d.Memo15->isVisible());
    Press(d.Bok);
    const TDynamicFieldRecord& after = ObjectStore.DynamicField(index);
    EXPECT_EQ(after.FillMode, 1);
    EXPECT_EQ(after.QueryWord2.str(), "db.example.org");
    EXPECT_EQ(after.Source.str(), "catalogo");
    // The newline and the quotes inside the query come back unchanged, followed by the closing
    // zero.
    EXPECT_EQ(*after.Block, std::string("SELECT nome\nFROM t WHERE id=\"codice\"") + '\0');
    EXPECT_EQ(after.WidthChars, 30);

    // A double click empties the query.
    TFdinam again;
    again.SetDynamicElementIndex(index);
    Show(again);
    // The event goes to the viewport, the part of a scrolling text widget that receives the mouse.
    // OK is not pressed afterwards, so only the editor's text is checked.
    QTest::mouseDClick(again.Memo1->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(again.Memo1->toPlainText().isEmpty());
}

} // namespace
} // namespace tavo::test
