// The hypertext's properties dialog.
#include "app/TfOpz.h"

#include "app/FormControls.h"
#include "app/ProgramMode.h"
#include "app/logic/HypertextProperties.h"
#include "document/CommonServices.h"
#include "document/DocumentHeader.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tavo {

namespace {

constexpr int Width = 540;
constexpr int Gap = 8; // below the last control shown

// The memo shows lines; the header keeps them ended by CR LF.
QString MemoText(const std::string& stored) {
    return ToQString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
std::string StoredText(const QString& memo) {
    // QString::replace changes its object, hence the copy. Each LF becomes two characters, so "a",
    // LF, "b" grows from 3 to 4; text that already held CR LF would end up with a doubled CR.
    QString text = memo;
    return FromQString(text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

QLineEdit* NewShownOnly(QWidget* parent, const char* name, QRect geometry) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setGeometry(geometry);
    return edit;
}

} // namespace

// Lays out the full editor form; FormShow later decides how much of it is visible. Values travel
// from DocHeader through a HypertextPropertiesForm into the controls, and back the same way at OK,
// so cancelling leaves the header as it was.
TfOpz::TfOpz(QWidget* parent) : QDialog(parent) {
    setObjectName("TfOpz");
    setWindowTitle(ToQString("Opzioni"));

    NewLabel(this, "Titolo dell' ipertesto:", QRect(8, 8, 320, 18));
    Etitolo = new QLineEdit(this);
    Etitolo->setObjectName("Etitolo");
    Etitolo->setMaxLength(static_cast<int>(MaxTitleTyped));
    Etitolo->setGeometry(8, 26, 400, 22);
    NewLabel(this, "Autori e altre informazioni (max 1,5K): ", QRect(8, 56, 400, 18));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(8, 74, 400, 110);
    BChiudi = NewButton(this, "BChiudi", "&OK", QRect(420, 25, 110, 25));
    BChiudi->setDefault(true);
    BAnnulla = NewButton(this, "BAnnulla", "&Annulla", QRect(420, 56, 110, 25));

    NewLabel(this, "Versione:", QRect(8, 200, 70, 18));
    Evers = NewShownOnly(this, "Evers", QRect(80, 196, 80, 22));
    CBReadonly = NewCheckBox(this, "CBReadonly", "Sola lettura", QPoint(190, 198));
    cVisPulsanti = NewCheckBox(this, "cVisPulsanti", "No pulsanti", QPoint(360, 198));

    auto* faces = NewGroupBox(this, "Font:", QRect(8, 228, Width - 16, 60));
    Eprop = NewShownOnly(faces, "Eprop", QRect(10, 26, 140, 22));
    Bprop = NewButton(faces, "Bprop", "Proporzionale...", QRect(154, 24, 112, 25));
    Efisso = NewShownOnly(faces, "Efisso", QRect(268, 26, 140, 22));
    Bfisso = NewButton(faces, "Bfisso", "Fisso...", QRect(412, 24, 108, 25));

    // The reader's buttons, two by two.
    CSommario = NewCheckBox(this, "CSommario", "Pulsante \"Sommario\"", QPoint(8, 298));
    CCerca = NewCheckBox(this, "CCerca", "Pulsante \"Cerca\"", QPoint(276, 298));
    CGuida = NewCheckBox(this, "CGuida", "Pulsante \"Guida\"", QPoint(8, 322));
    CCopertina = NewCheckBox(this, "CCopertina", "Pulsante \"Copertina\"", QPoint(276, 322));

    NewLabel(this, "Sommario:", QRect(8, 354, 250, 18));
    CBSommario = new QComboBox(this);
    CBSommario->setObjectName("CBSommario");
    CBSommario->setGeometry(8, 372, 254, 24);
    NewLabel(this, "Copertina:", QRect(276, 354, 250, 18));
    CBCopertina = new QComboBox(this);
    CBCopertina->setObjectName("CBCopertina");
    CBCopertina->setGeometry(276, 372, 254, 24);
    // bottom() is the last row inside the rectangle, so one is added: the combo ends at 372 + 24 -
    // 1 = 395, giving a height of 395 + 1 + 8 = 404.
    resize(Width, CBCopertina->geometry().bottom() + 1 + Gap);

    connect(BChiudi, &QPushButton::clicked, this, &TfOpz::BChiudiClick);
    connect(BAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(Bprop, &QPushButton::clicked, this, &TfOpz::BpropClick);
    connect(Bfisso, &QPushButton::clicked, this, &TfOpz::BfissoClick);
    // textEdited reports only the user's changes. The setText inside EtitoloChange therefore does
    // not call it again, and loading a title does not filter it.
    connect(Etitolo, &QLineEdit::textEdited, this, &TfOpz::EtitoloChange);
    // Unlike the title's signal, textChanged also follows setPlainText, so LimitAuthors runs on
    // loaded text and on its own cut text.
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TfOpz::LimitAuthors);
}

void TfOpz::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show asked for by the program loads the form; one caused by the window system must
    // not discard edits in progress.
    if (!event->spontaneous()) FormShow();
}

void TfOpz::FormShow() {
    // Every mode other than EditorMode gets the reduced view.
    readOnlyView_ = ProgramMode != EditorMode;
    // The reduced view hides nothing one by one: the window just ends below the memo, at 74 + 110
    // + 8 = 192, and the fixed size keeps the user from stretching it to reach the controls
    // beneath. The two buttons sit above that edge and stay usable.
    const QWidget* last = readOnlyView_ ? static_cast<QWidget*>(Memo1) : CBCopertina;
    setFixedSize(Width, last->geometry().bottom() + 1 + Gap);
    Memo1->setReadOnly(readOnlyView_);
    Etitolo->setReadOnly(readOnlyView_);

    const HypertextPropertiesForm f = PresetHypertextProperties(DocHeader);
    proportionalFace_ = f.ProportionalFace;
    fixedFace_ = f.FixedFace;
    vlabel();
    // The dialog can be shown more than once, and without clearing the page titles would pile up.
    CBSommario->clear();
    CBCopertina->clear();
    // Both combos receive the same titles in the same order, so a combo's index is directly the
    // page index kept in the form.
    for (const std::string& title : f.PageTitles) {
        CBSommario->addItem(ToQString(title));
        CBCopertina->addItem(ToQString(title));
    }
    Evers->setText(QString::number(f.SaveCounter));
    Etitolo->setText(ToQString(f.Title));
    // The selection is set after the titles are in, because an index has no effect on an empty
    // combo.
    CBSommario->setCurrentIndex(f.IndexPage);
    CBCopertina->setCurrentIndex(f.CoverPage);
    Memo1->clear();
    Memo1->setPlainText(MemoText(f.Authors));
    CBReadonly->setChecked(f.ReadOnly);
    cVisPulsanti->setChecked(f.NoReaderButtons);
    CSommario->setChecked(f.IndexButton);
    CCerca->setChecked(f.SearchButton);
    CGuida->setChecked(f.HelpButton);
    CCopertina->setChecked(f.CoverButton);
}

void TfOpz::vlabel() {
    Eprop->setText(ToQString(proportionalFace_));
    Efisso->setText(ToQString(fixedFace_));
}

void TfOpz::BChiudiClick() {
    // In the reduced view OK only closes the dialog, and nothing is written to the header.
    if (!readOnlyView_) {
        HypertextPropertiesForm f;
        bool counted = false;
        // The counter exists in the dialog only as text. If that text is not a number, the
        // header's own value is kept.
        const int counter = Evers->text().toInt(&counted);
        f.SaveCounter = counted ? counter : DocHeader.SaveCounter;
        f.Title = FromQString(Etitolo->text());
        f.Authors = StoredText(Memo1->toPlainText());
        f.IndexPage = CBSommario->currentIndex();
        f.CoverPage = CBCopertina->currentIndex();
        f.ReadOnly = CBReadonly->isChecked();
        f.NoReaderButtons = cVisPulsanti->isChecked();
        f.IndexButton = CSommario->isChecked();
        f.SearchButton = CCerca->isChecked();
        f.HelpButton = CGuida->isChecked();
        f.CoverButton = CCopertina->isChecked();
        f.FixedFace = fixedFace_;
        f.ProportionalFace = proportionalFace_;
        // PageTitles is left empty in this form; the titles only serve to fill the combos, and the
        // pages are passed back as indexes.
        ApplyHypertextProperties(f, DocHeader);
    }
    accept();
}

// Changes the face passed in, which is one of the two members and not the header, so a later
// Annulla still drops the choice.
void TfOpz::ChooseFace(bool fixedPitch, std::string& face) {
    QFontDialog dialog(QFont(ToQString(face)), this);
    dialog.setObjectName("FontDialog1");
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted) return;
    // QFontInfo describes the font the system really matched, which can differ from the one
    // requested, so the pitch is tested on the actual face. An accepted name is kept to its first
    // 40 bytes.
    const QFont chosen = dialog.selectedFont();
    // A face of the other pitch is no answer to the question asked.
    if (QFontInfo(chosen).fixedPitch() == fixedPitch)
        face = FromQString(chosen.family()).substr(0, 40);
    // Also reached when the pitch did not fit; the boxes then show the same names as before.
    vlabel();
}

void TfOpz::BpropClick() { ChooseFace(false, proportionalFace_); }

void TfOpz::BfissoClick() { ChooseFace(true, fixedFace_); }

void TfOpz::EtitoloChange() {
    const QString typed = Etitolo->text();
    const QString kept = ToQString(FilterNameChars(FromQString(typed)));
    // Leaving here when nothing was filtered keeps the cursor and selection undisturbed.
    if (kept == typed) return;
    // setText moves the cursor to the end, so its place is worked out first. If the fifth
    // character typed is refused, the cursor was at 5, the lengths are 5 and 4, and it goes back
    // to 4. Characters dropped anywhere in the text count, hence the floor of 0 below.
    const int cursor = Etitolo->cursorPosition() - static_cast<int>(typed.size() - kept.size());
    Etitolo->setText(kept);
    Etitolo->setCursorPosition(std::max(0, cursor));
}

void TfOpz::LimitAuthors() {
    // The limit applies to the stored form, where each line end takes two bytes, so the memo's own
    // length would be too low.
    const std::string stored = StoredText(Memo1->toPlainText());
    // This return also ends the recursion: the setPlainText below raises textChanged again, and
    // the shortened text then fits.
    if (stored.size() <= MaxAuthorsTyped) return;
    // Cut at a line's end, never between its CR and LF.
    size_t keep = MaxAuthorsTyped;
    // With a limit of 10, a CR at index 9 and its LF at index 10, keep becomes 9 and the whole
    // line end is dropped.
    if (stored[keep - 1] == '\r') --keep;
    Memo1->setPlainText(MemoText(stored.substr(0, keep)));
    // setPlainText puts the cursor at the start, where further typing would go in the wrong place.
    Memo1->moveCursor(QTextCursor::End);
}

void RunHypertextOptions(QWidget* parent) {
    TfOpz dialog(parent);
    // The result is not needed, because BChiudiClick has already written the header when exec
    // returns.
    dialog.exec();
}

} // namespace tavo
