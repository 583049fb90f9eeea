// Tables and form objects made through the program's own wiring: the tool bar's insert
// buttons pressed with the mouse open their dialogs, OK places the new object at the caret
// of the page, and the table's pop-up opens its properties again.
#include "app/ProgramMode.h"
#include "app/TFstatic.h"
#include "app/TfEditt.h"
#include "app/TfPrinc.h"
#include "app/TfTabs.h"
#include "document/ObjectRef.h"
#include "document/ObjectStore.h"
#include "document/view/EmbeddedControl.h"
#include "platform/Text.h"
#include "tests/app/PageFixture.h"

#include "ModalDriver.h"
#include "Screenshots.h"
#include "WidgetActions.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <optional>
#include <string>

namespace tavo::test {
namespace {

class ObjectInsertTest : public PageTest {
protected:
    // The sample open in writing mode, the caret put with the mouse before "Questo".
    TfPrinc& OpenAtQuestion() {
        TfPrinc& w = OpenFocused(CopySample());
        EXPECT_EQ(WritingMode, 1);
        caret = IndexOf("Questo");
        ClickPage(PointOf(caret));
        EXPECT_EQ(Engine().CaretState.CaretChar, caret);
        return w;
    }

    int caret = -1;
};

// A right click on `control` where it stands, with the context-menu request the window
// system sends after it (a test's synthetic click does not make one).
void RightClickForMenu(QWidget* control) {
    QWidget* top = control->window();
    const QPoint at = control->mapTo(top, control->rect().center());
    QWidget* under = top->childAt(at);
    ASSERT_TRUE(under == control || control->isAncestorOf(under)) << "the control is covered";
    const QPoint local = under->mapFrom(top, at);
    QTest::mouseClick(under, Qt::RightButton, {}, local);
    QContextMenuEvent request(QContextMenuEvent::Mouse, local, under->mapToGlobal(local));
    QApplication::sendEvent(under, &request);
}

// The identifier stored in a static or dynamic field or a form button.
std::string ElementName(uint8_t kind, int32_t index) {
    switch (kind) {
    case inputStat: return ObjectStore.FormField(index).Name.str();
    case inputDin: return ObjectStore.DynamicField(index).Name.str();
    case bottoneCGI: return ObjectStore.FormButton(index).Name.str();
    default: return std::string();
    }
}

std::string CellMarks(int rows, int columns) {
    std::string marks;
    for (int i = 1; i < rows * columns; ++i) marks += "<TF>\n";
    return marks + "<TE>\n";
}

// The page text without its line breaks, which the layout writes afresh where lines end.
std::string Unbroken(const std::string& text) {
    std::string kept;
    for (char c : text)
        if (c != '\n') kept += c;
    return kept;
}

// `text` with `inserted` put in at `at`, both without their line breaks.
std::string WithInserted(const std::string& text, int at, const std::string& inserted) {
    return Unbroken(text.substr(0, at)) + Unbroken(inserted) + Unbroken(text.substr(at));
}

TEST_F(ObjectInsertTest, ATableMadeByItsButtonIsPlacedAndEditedFromItsPopup) {
    OpenAtQuestion();
    const int32_t tables = ObjectStore.Count(tabellaHtml);
    ModalDriver driver;
    driver.Then([](QWidget* modal) {
        auto* d = qobject_cast<TfTabs*>(modal);
        ASSERT_TRUE(d);
        Type(d->Etitolo, "Orari");
        Type(d->SERighe, "2");
        Type(d->SEcolonne, "3");
        PressDialogButton(d->Bok);
    });
    const std::string text = Text();
    Press(fEditt->Btable);
    ASSERT_EQ(ObjectStore.Count(tabellaHtml), tables + 1);
    const ObjectRef ref = MakeObjectRef(tabellaHtml, tables);
    const TTableRecord& table = ObjectStore.Table(tables);
    EXPECT_EQ(table.Name.str(), "Orari");
    EXPECT_EQ(table.Rows, 2);
    EXPECT_EQ(table.Columns, 3);
    const std::string placed = WithInserted(text, caret, MakeObjectTag(ref) + CellMarks(2, 3));
    EXPECT_EQ(Unbroken(Text()), placed) << "the table at the caret, its six cells after it";
    SaveScreenshot(*fPrinc, "ObjectInsert_table_placed");

    // Its pop-up names it and opens its properties on the table itself.
    ClickPage(PointOf(caret + 11 + 2), Qt::RightButton);
    QMenu* menu = OpenPopup();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), "PopTabellaHtml");
    EXPECT_EQ(FromQString(Item("ProprietaTabella1")->text()), "Propriet\xE0 tabella: Orari");
    ModalDriver edit;
    edit.Then([](QWidget* modal) {
        auto* d = qobject_cast<TfTabs*>(modal);
        ASSERT_TRUE(d);
        EXPECT_EQ(FromQString(d->Etitolo->text()), "Orari");
        EXPECT_EQ(d->SERighe->value(), 2);
        Type(d->SEBordo, "4");
        PressDialogButton(d->Bok);
    });
    Choose(menu, "ProprietaTabella1");
    EXPECT_EQ(ObjectStore.Table(tables).Border, 4);
    EXPECT_EQ(ObjectStore.Table(tables).Rows, 2) << "a placed table keeps its shape";
    EXPECT_EQ(ObjectStore.Table(tables).Columns, 3);
    EXPECT_EQ(Unbroken(Text()), placed);
}

TEST_F(ObjectInsertTest, EachFormObjectButtonPlacesWhatItsDialogMadeAtTheCaret) {
    struct Case {
        QToolButton* TfEditt::*button;
        uint8_t kind;
        std::function<void(QWidget*)> fill; // the dialog filled in; nothing: Annulla
    };
    const Case cases[] = {
        {&TfEditt::BStaticInput, inputStat,
         [](QWidget* d) { Type(qobject_cast<TFstatic*>(d)->Ename, "citta"); }},
        {&TfEditt::BDinamic, inputDin, [](QWidget*) {}},
        {&TfEditt::BCGIButton, bottoneCGI, [](QWidget*) {}},
        {&TfEditt::Binserform, inizioForm, [](QWidget*) {}},
        {&TfEditt::BMultimedia, multiMedia, nullptr},
    };
    OpenAtQuestion();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const int32_t before = ObjectStore.Count(c.kind);
        const std::string text = Text();
        const int at = Engine().CaretState.CaretChar;
        ModalDriver driver;
        driver.Then([&](QWidget* modal) {
            if (!c.fill) {
                auto* cancel = modal->findChild<QPushButton*>("BAnnulla");
                PressDialogButton(cancel ? cancel : modal->findChild<QPushButton*>("Button1"));
                return;
            }
            c.fill(modal);
            PressDialogButton(modal->findChild<QPushButton*>("Bok"));
        });
        Press(fEditt->*c.button);
        if (!c.fill) {
            EXPECT_EQ(ObjectStore.Count(c.kind), before);
            EXPECT_EQ(Text(), text) << "Annulla places nothing";
            continue;
        }
        ASSERT_EQ(ObjectStore.Count(c.kind), before + 1);
        const std::string tag = MakeObjectTag(MakeObjectRef(c.kind, before));
        EXPECT_EQ(Unbroken(Text()), WithInserted(text, at, tag));
        if (c.kind == inputStat) {
            EXPECT_EQ(ObjectStore.FormField(before).Name.str(), "citta");
        }
    }
    SaveScreenshot(*fPrinc, "ObjectInsert_form_objects_placed");
}

// A form element of each dialog made by its button shows its control on the page; the
// control's pop-up opens the element's dialog again, and what OK stored is saved.
TEST_F(ObjectInsertTest, AFormElementShowsItsControlAndIsEditedFromItsPopup) {
    struct Case {
        QToolButton* TfEditt::*button;
        uint8_t kind;
        const char* nameEdit;
        const char* made;
        const char* edited;
    };
    const Case cases[] = {
        {&TfEditt::BStaticInput, inputStat, "Ename", "citta", "paese"},
        {&TfEditt::BDinamic, inputDin, "EnameList", "elenco", "catalogo"},
        {&TfEditt::BCGIButton, bottoneCGI, "Ename", "invia", "manda"},
    };
    TfPrinc& w = OpenAtQuestion();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made);
        const int32_t index = ObjectStore.Count(c.kind);
        const auto rename = [&c](const char* expected, const char* typed) {
            return [&c, expected, typed](QWidget* modal) {
                auto* name = modal->findChild<QLineEdit*>(c.nameEdit);
                ASSERT_TRUE(name);
                if (expected) {
                    EXPECT_EQ(FromQString(name->text()), expected);
                }
                Type(name, typed);
                PressDialogButton(modal->findChild<QPushButton*>("Bok"));
            };
        };
        ModalDriver made;
        made.Then(rename(nullptr, c.made));
        Press(fEditt->*c.button);
        ASSERT_EQ(ObjectStore.Count(c.kind), index + 1);
        QTest::qWait(50);
        QWidget* control = ControlWidget(MakeObjectRef(c.kind, index));
        ASSERT_TRUE(control) << "the page makes the element's control";
        ASSERT_TRUE(control->isVisible());

        ModalDriver edited;
        edited.Then(rename(c.made, c.edited));
        RightClickForMenu(control);
        QMenu* menu = OpenPopup();
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->objectName(), "PopInput");
        Choose(menu, "ProprietaOgg");
        EXPECT_EQ(ElementName(c.kind, index), c.edited);
    }
    SaveScreenshot(w, "ObjectInsert_form_controls");

    // Saved and read again: the elements keep their edited names.
    const std::string path = w.DocumentPath();
    ASSERT_TRUE(w.Salva1Click());
    w.RunFileDialog = [path](const FileDialogRequest&) { return std::optional<std::string>(path); };
    w.Carica1Click();
    QTest::qWait(350);
    for (const Case& c : cases)
        EXPECT_EQ(ElementName(c.kind, ObjectStore.Count(c.kind) - 1), c.edited);
}

} // namespace
} // namespace tavo::test
