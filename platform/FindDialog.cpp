// The find and replace dialogs.
#include "platform/FindDialog.h"

#include "platform/Text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavo {

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(ToQString(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

FindDialog::FindDialog(Kind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
    const bool replacing = kind == Kind::Replace;
    setObjectName(replacing ? "ReplaceDialog" : "FindDialog");
    setWindowTitle(ToQString(replacing ? "Sostituisci" : "Trova"));
    setModal(false);

    auto* fields = new QGridLayout;
    auto* findLabel = new QLabel(ToQString("&Trova:"), this);
    EFind = new QLineEdit(this);
    EFind->setObjectName("EFind");
    EFind->setMaxLength(255);
    findLabel->setBuddy(EFind);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(EFind, 0, 1);
    if (replacing) {
        auto* replaceLabel = new QLabel(ToQString("Sostituisci c&on:"), this);
        EReplace = new QLineEdit(this);
        EReplace->setObjectName("EReplace");
        EReplace->setMaxLength(255);
        replaceLabel->setBuddy(EReplace);
        fields->addWidget(replaceLabel, 1, 0);
        fields->addWidget(EReplace, 1, 1);
    }

    auto* checks = new QVBoxLayout;
    CBWholeWord = new QCheckBox(ToQString("Solo &parole intere"), this);
    CBWholeWord->setObjectName("CBWholeWord");
    CBMatchCase = new QCheckBox(ToQString("&Maiuscole/minuscole"), this);
    CBMatchCase->setObjectName("CBMatchCase");
    // As wide as their text, so a click anywhere on them ticks them.
    for (QCheckBox* box : {CBWholeWord, CBMatchCase}) {
        box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        checks->addWidget(box, 0, Qt::AlignLeft);
    }
    auto* options = new QHBoxLayout;
    options->addLayout(checks);
    if (!replacing) {
        auto* direction = new QGroupBox(ToQString("Direzione"), this);
        direction->setObjectName("GBDirection");
        RBUp = new QRadioButton(ToQString("&Su"), direction);
        RBUp->setObjectName("RBUp");
        RBDown = new QRadioButton(ToQString("Gi\xF9"), direction);
        RBDown->setObjectName("RBDown");
        RBDown->setChecked(true);
        auto* row = new QHBoxLayout(direction);
        row->addWidget(RBUp);
        row->addWidget(RBDown);
        options->addWidget(direction);
    }

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
    left->addStretch();

    auto* buttons = new QVBoxLayout;
    BFindNext = MakeButton(this, "BFindNext", "Trova &successivo");
    BFindNext->setDefault(true);
    buttons->addWidget(BFindNext);
    if (replacing) {
        BReplace = MakeButton(this, "BReplace", "&Sostituisci");
        BReplaceAll = MakeButton(this, "BReplaceAll", "Sostituisci t&utto");
        buttons->addWidget(BReplace);
        buttons->addWidget(BReplaceAll);
    }
    BCancel = MakeButton(this, "BCancel", "Annulla");
    buttons->addWidget(BCancel);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(BFindNext, &QPushButton::clicked, this, [this] { Pressed(false, false); });
    if (replacing) {
        connect(BReplace, &QPushButton::clicked, this, [this] { Pressed(true, false); });
        connect(BReplaceAll, &QPushButton::clicked, this, [this] { Pressed(false, true); });
    }
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(EFind, &QLineEdit::textChanged, this, &FindDialog::UpdateButtons);
    UpdateButtons();
    resize(replacing ? 440 : 420, replacing ? 140 : 120);
}

QString FindDialog::FindText() const { return EFind->text(); }

QString FindDialog::ReplaceText() const { return EReplace ? EReplace->text() : QString(); }

void FindDialog::UpdateButtons() {
    // Nothing to find: the buttons that would search wait for a text.
    const bool any = !EFind->text().isEmpty();
    BFindNext->setEnabled(any);
    if (BReplace) BReplace->setEnabled(any);
    if (BReplaceAll) BReplaceAll->setEnabled(any);
}

FindOptions FindDialog::Options() const {
    FindOptions o;
    o.down = RBUp ? !RBUp->isChecked() : true; // replacing always goes forward
    o.matchCase = CBMatchCase->isChecked();
    o.wholeWord = CBWholeWord->isChecked();
    o.replace = replacePressed_;
    o.replaceAll = replaceAllPressed_;
    return o;
}

void FindDialog::Pressed(bool replace, bool replaceAll) {
    replacePressed_ = replace;
    replaceAllPressed_ = replaceAll;
    if (replace || replaceAll) emit Replace();
    else emit Find();
}

} // namespace tavo
