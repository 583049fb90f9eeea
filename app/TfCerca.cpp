// The search form of search and replace.
#include "app/TfCerca.h"

#include "app/ProgramMode.h"
#include "document/EntityTable.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavo {

// Builds the search and replace dialog and gives its caller a result code for the button pressed
// and the two texts in escaped form. One layout serves both program modes: FormShow, run by each
// show event, shows the replacement panel in editor mode and otherwise hides it and shrinks the
// window. Closing goes through the done override, which runs FormClose before the base class ends
// the dialog, so the escaped texts are current when the result is seen.
LazyForm<TfCerca> fCerca;

namespace {

// The form's height with and without the replacement panel.
constexpr int EditorHeight = 205;
// Must leave room for the third button, which ends at 70 + 25 = 95.
constexpr int ReaderHeight = 103;

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int result,
                    QDialog* dialog, int x, int y) {
    auto* b = new QPushButton(ToQString(caption), parent);
    b->setObjectName(name);
    b->setGeometry(x, y, 105, 25);
    // The call goes through QDialog, where done is public, and still reaches the protected
    // override in TfCerca because done is virtual.
    QObject::connect(b, &QPushButton::clicked, dialog, [dialog, result] { dialog->done(result); });
    return b;
}

} // namespace

TfCerca::TfCerca(QWidget* parent) : QDialog(parent) {
    setObjectName("TfCerca");
    setWindowTitle(ToQString("Cerca"));
    setFixedSize(360, EditorHeight);

    Label1 = new QLabel(ToQString("Cerca:"), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(10, 12, 100, 16);
    Ecerca = new QLineEdit(this);
    Ecerca->setObjectName("Ecerca");
    Ecerca->setMaxLength(127);
    Ecerca->setGeometry(10, 30, 225, 22);
    BChiudi = Button(this, "BChiudi", "&Cerca", SearchOnPage, this, 245, 10);
    // Pressing Enter in a text field therefore starts the search on the page, not a replacement.
    BChiudi->setDefault(true);
    Button3 = Button(this, "Button3", "Cerca &globale", SearchEverywhere, this, 245, 40);
    Button2 = Button(this, "Button2", "&Annulla", SearchCancelled, this, 245, 70);

    PSost = new QFrame(this);
    PSost->setObjectName("PSost");
    // Below the search row and its three buttons, none of which it may cover.
    PSost->setGeometry(0, ReaderHeight, 360, EditorHeight - ReaderHeight);
    Label3 = new QLabel(ToQString("Sostituisci con:"), PSost);
    Label3->setObjectName("Label3");
    Label3->setGeometry(10, 2, 120, 16);
    Esost = new QLineEdit(PSost);
    Esost->setObjectName("Esost");
    Esost->setMaxLength(127);
    Esost->setGeometry(10, 20, 225, 22);
    BSost = Button(PSost, "BSost", "&Sostituisci", ReplaceOnPage, this, 245, 18);
    BSostG = Button(PSost, "BSostG", "Sost. g&lobale", ReplaceEverywhere, this, 245, 48);
    CB = new QCheckBox(ToQString("Non chiedere conf."), PSost);
    CB->setObjectName("CB");
    CB->setChecked(true);
    CB->setGeometry(10, 50, 200, 20);
    Label2 = new QLabel(ToQString("Usare F3 per ripetere"), PSost);
    Label2->setObjectName("Label2");
    Label2->setGeometry(10, 76, 200, 16);
    FormCreate();
}

void TfCerca::FormCreate() {
    EscapedSearchText.assign("");
    EscapedReplaceText.assign("");
}

void TfCerca::FormShow() {
    const bool editor = ProgramMode == EditorMode;
    setWindowTitle(ToQString(editor ? "Cerca - sostituisci" : "Cerca"));
    PSost->setVisible(editor);
    setFixedSize(360, editor ? EditorHeight : ReaderHeight);
    Ecerca->setFocus();
}

void TfCerca::FormClose() {
    // The limit passed is the capacity of the PString that receives the result; the two must
    // change together.
    EscapedSearchText.assign(EscapeSearchText(FromQString(Ecerca->text()), 127));
    EscapedReplaceText.assign(EscapeSearchText(FromQString(Esost->text()), 127));
}

void TfCerca::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfCerca::done(int result) {
    // Also reached with result 0 on Escape or the window's close button, and by Annulla with 2, so
    // the texts are rewritten on cancelling too.
    FormClose();
    QDialog::done(result);
}

} // namespace tavo
