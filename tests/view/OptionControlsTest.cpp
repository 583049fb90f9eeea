// The controls of choice fields built from their option lists.
#include "document/view/OptionControls.h"

#include "document/ObjectRef.h"
#include "document/view/EmbeddedControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include "Screenshots.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

QStringList Items(const QComboBox& c) {
    QStringList out;
    for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
    return out;
}

std::vector<int> SelectedRows(const QListWidget& l) {
    std::vector<int> rows;
    for (int i = 0; i < l.count(); ++i)
        if (l.item(i)->isSelected()) rows.push_back(i);
    return rows;
}

TEST(FillOptionList, ACombinationBoxShowsTheSelectedOption) {
    struct Case {
        const char* text;
        QStringList items;
        std::vector<std::string> values;
        int current;
    } cases[] = {
        {"Roma\nrm\nX\nMilano\nmi\n\n", {"Roma", "Milano"}, {"rm", "mi"}, 0},
        {"Roma\r\nrm\r\nX\r\nMilano\r\nmi\r\n\r\n", {"Roma", "Milano"}, {"rm", "mi"}, 0},
        {"Roma\nrm\n\nMilano\nmi\ny\n", {"Roma", "Milano"}, {"rm", "mi"}, 1},
        {"Roma\nrm\n\nMilano\nmi\n\n", {"Roma", "Milano"}, {"rm", "mi"}, 0}, // none: the first
        {"Roma\nrm\nX\nMilano\nmi\n", {"Roma"}, {"rm"}, 0}, // the last mark has no LF
        {"Citt\xE0\nc\nx\n", {QString::fromUtf8("Citt\u00E0")}, {"c"}, 0},
    };
    for (const Case& c : cases) {
        QComboBox box;
        box.setEditable(true);
        box.addItem("vecchio");
        std::vector<std::string> values{"vecchio"};
        EXPECT_EQ(FillOptionList(OptionComboBox, false, &box, values, c.text), c.items.size());
        EXPECT_EQ(Items(box), c.items) << c.text;
        EXPECT_EQ(values, c.values) << c.text;
        EXPECT_EQ(box.currentIndex(), c.current) << c.text;
        EXPECT_EQ(box.currentText(), c.items[c.current]) << c.text;
    }
}

TEST(FillOptionList, AListBoxMarksEverySelectedOptionOnlyInMultipleSelection) {
    const char* text = "a\nA\ny\nb\nB\nn\nc\nC\nY\nd\nD\n\n";
    QListWidget list;
    std::vector<std::string> values;
    EXPECT_EQ(FillOptionList(OptionListBox, true, &list, values, text), 4);
    EXPECT_EQ(SelectedRows(list), (std::vector<int>{0, 2}));
    EXPECT_EQ(values, (std::vector<std::string>{"A", "B", "C", "D"}));

    EXPECT_EQ(FillOptionList(OptionListBox, false, &list, values, text), 4);
    EXPECT_EQ(list.count(), 4) << "the items are replaced";
    EXPECT_EQ(SelectedRows(list), std::vector<int>{2}) << "only the last selected one";
    EXPECT_EQ(list.currentRow(), 2);
}

TEST(FillOptionList, NothingHappensWithoutAControlOfTheModeOrAText) {
    QListWidget list;
    list.addItem("resta");
    std::vector<std::string> values{"v"};
    EXPECT_EQ(FillOptionList(OptionComboBox, false, &list, values, "a\nA\nx\n"), 0);
    EXPECT_EQ(FillOptionList(OptionListBox, false, &list, values, nullptr), 0);
    EXPECT_EQ(FillOptionList(OptionListBox, false, nullptr, values, "a\nA\nx\n"), 0);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(values, std::vector<std::string>{"v"});
}

class OptionButtons : public ::testing::Test {
protected:
    OptionButtons() {
        panel.resize(300, 200);
        SetControlTag(&panel, MakeObjectRef(inputDin, 7));
        panel.show();
    }
    // Clicks with the mouse on whatever lies at the middle of row `row`.
    void ClickRow(int row) {
        const QPoint at(20, row * 20 + 10);
        QWidget* hit = panel.childAt(at);
        ASSERT_NE(hit, nullptr);
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&panel, at));
    }
    QWidget panel;
    std::vector<std::string> values;
    std::vector<QAbstractButton*> clicked;
    std::function<void(QAbstractButton*)> onClick = [this](QAbstractButton* b) {
        clicked.push_back(b);
    };
};

TEST_F(OptionButtons, RadioButtonsStandOneBelowTheOtherAndPassTheirClicksOn) {
    const char* text = "Uno\n1\n\nDue\n2\nx\nTre\n3\n\n";
    EXPECT_EQ(CreateOptionButtons(20, OptionRadioButtons, &panel, values, text, onClick), 3);
    const auto buttons = panel.findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->geometry(), QRect(0, i * 20, 1000, 20));
        EXPECT_EQ(ControlTag(buttons[i]), MakeObjectRef(inputDin, 7));
    }
    EXPECT_EQ(buttons[0]->text(), "Uno");
    EXPECT_EQ(buttons[1]->isChecked(), true);
    EXPECT_EQ(values, (std::vector<std::string>{"1", "2", "3"}));

    ClickRow(2);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], buttons[2]);
    EXPECT_TRUE(buttons[2]->isChecked());
    EXPECT_FALSE(buttons[1]->isChecked()) << "one choice in a radio list";
}

TEST_F(OptionButtons, CheckBoxesAreCheckedEachOnItsOwn) {
    const char* text = "Uno\n1\ny\nDue\n2\nY\nTre\n3\nn\n";
    EXPECT_EQ(CreateOptionButtons(20, OptionCheckBoxes, &panel, values, text, onClick), 3);
    const auto boxes = panel.findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 3);
    ClickRow(2);
    ClickRow(0);
    EXPECT_EQ(clicked, (std::vector<QAbstractButton*>{boxes[2], boxes[0]}));
    EXPECT_FALSE(boxes[0]->isChecked());
    EXPECT_TRUE(boxes[1]->isChecked());
    EXPECT_TRUE(boxes[2]->isChecked());

    QWidget other;
    EXPECT_EQ(CreateOptionButtons(20, 8, &other, values, text, onClick), 0);
    EXPECT_TRUE(other.findChildren<QAbstractButton*>().isEmpty());
}

TEST_F(OptionButtons, Screenshot) {
    const char* text = "Storia\ns\nx\nArte\na\n\nMusica\nm\n\n";
    CreateOptionButtons(20, OptionRadioButtons, &panel, values, text, onClick);
    QComboBox combo(&panel);
    combo.setGeometry(120, 0, 150, 24);
    FillOptionList(OptionComboBox, false, &combo, values, "Roma\nrm\n\nMilano\nmi\nx\n");
    QListWidget list(&panel);
    list.setGeometry(120, 40, 150, 80);
    FillOptionList(OptionListBox, true, &list, values,
                   "Titoli\nt\nx\nContenuti\nc\n\nAutori\na\ny\n");
    combo.show();
    list.show();
    EXPECT_TRUE(test::SaveScreenshot(panel, "option_controls"));
}

} // namespace
} // namespace tavo
