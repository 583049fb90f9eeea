// The program link dialog.
#include "app/Tfprog.h"

#include "app/DialogControls.h"
#include "app/ProgramMode.h"
#include "app/StartupForms.h"
#include "app/TfPrinc.h"
#include "document/ProgramSettings.h"
#include "platform/ProgramStart.h"
#include "platform/Text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace tavo {

namespace {

// What the edits take when typed; the stored fields hold more, and keep it untouched.
constexpr int TypingLimit = 79;

// Both explanations get the same rectangle at the top of the form, so just one of them may be
// visible at a time; FormShow makes the choice. The fixed height of 64 holds several lines, hence
// the word wrap and the top alignment.
QLabel* Explanation(QWidget* parent, const char* name, const char* text) {
    QLabel* label = NewLabel(parent, text, {12, 8, 456, 64}, name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

Tfprog::Tfprog(QWidget* parent) : QDialog(parent) {
    setObjectName("fprog");
    setWindowTitle(ToQString("Link a programma"));
    setFixedSize(480, 262);

    Label1 = Explanation(this, "Label1",
                         "Inserisci il path del programma da lanciare.  Nel caso in cui il path "
                         "\xE8 in bianco, oppure TAVO non trova il programma, il path corretto "
                         "\xE8 richiesto direttamente al lettore dell'ipertesto.");
    Label2 = Explanation(this, "Label2",
                         "Non trovo questo programma: devi scrivere nella casella seguente il "
                         "path corretto.  E' possibile lasciare in bianco la casella, o "
                         "modificare successivamente quanto scritto utilizzando il tasto destro "
                         "del mouse.");
    NewLabel(this, "Descrizione:", {12, 78, 456, 18});
    Edit1 = form::NewEdit(this, "Edit1", "", {12, 96, 456, 24}, TypingLimit);
    LabelWin = NewLabel(this, "Linea di comando dos/win:", {12, 126, 360, 18});
    Ewin = form::NewEdit(this, "Ewin", "", {12, 144, 364, 24}, TypingLimit);
    Button2 = NewButton(this, "Button2", "Sfoglia", {382, 143, 86, 26});
    LabelWeb = NewLabel(this, "Riferimento versione web:", {12, 174, 456, 18});
    Eweb = form::NewEdit(this, "Eweb", "", {12, 192, 456, 24}, TypingLimit);
    Bok = NewButton(this, "Bok", "OK", {268, 226, 96, 28});
    Bok->setDefault(true);
    Button1 = NewButton(this, "Button1", "Annulla", {372, 226, 96, 28});
    // Enter goes to OK even when the focus is on one of the other two buttons.
    Button2->setAutoDefault(false);
    Button1->setAutoDefault(false);

    connect(Button2, &QPushButton::clicked, this, &Tfprog::Button2Click);
    connect(Bok, &QPushButton::clicked, this, &Tfprog::BokClick);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

// To be called before the dialog is shown, because FormShow fills the edits from the copy made
// here. The record itself is kept by pointer and must outlive the dialog, as BokClick writes
// through it.
void Tfprog::SetProgramRecord(TProgramRecord& record, int32_t index) {
    ProgramRecordRef = &record;
    ProgramIndex = index;
    WorkProgram = record;
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. Filling the edits again then would replace what the user has typed with the values of
// the copy.
void Tfprog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

// The author reads how the link works; the reader is told that the program is missing.
void Tfprog::FormShow() {
    const bool editor = ProgramMode == EditorMode;
    Label1->setVisible(editor);
    LabelWeb->setVisible(editor);
    Eweb->setVisible(editor);
    Label2->setVisible(!editor);
    RefreshInfo();
    Ewin->setFocus();
}

// Eweb is filled even when FormShow has hidden it: ReWriteInfo reads all three edits back, so a
// hidden one left empty would wipe the stored web reference.
void Tfprog::RefreshInfo() {
    form::SetEditText(Edit1, WorkProgram.Description.str());
    form::SetEditText(Ewin, WorkProgram.CommandLine.str());
    form::SetEditText(Eweb, WorkProgram.WebReference.str());
}

// Moves all three edits into the copy and sets its status, whether or not a text was changed. The
// caller's record is not touched here; BokClick does that.
void Tfprog::ReWriteInfo() {
    // Read once, so that the copy and the remembered command get the same text.
    const std::string command = form::EditText(Ewin);
    WorkProgram.Description.assign(form::EditText(Edit1));
    WorkProgram.CommandLine.assign(command);
    WorkProgram.WebReference.assign(form::EditText(Eweb));
    WorkProgram.Status = 2;
    // A link being made has no index yet: its command is remembered once it is edited.
    if (ProgramIndex >= 0)
        WriteProgramCommand(ProgramIndex, fPrinc ? fPrinc->DocumentPath() : std::string(), command);
}

// Without a main window, or when the file dialog is cancelled, the command line stays as it was.
void Tfprog::Button2Click() {
    if (!fPrinc) return;
    FileDialogRequest request;
    request.title = "Cerca file eseguibile da lanciare con il link";
    request.filter = "File eseguibile (*.exe,*.com)|*.exe;*.com|File batch, pif "
                     "(*.bat,*.pif)|*.bat;*.pif|Tutti i file (*.*)|*.*";
    request.initialDir = DialogInitialDir;
    const std::optional<std::string> chosen = fPrinc->RunFileDialog(request);
    if (!chosen) return;
    // The command line is split at blanks: a chosen path that holds one is quoted.
    form::SetEditText(Ewin, CommandLineWord(*chosen));
    // The choice goes into the copy at once and, for an index of 0 or more, into the remembered
    // command as well. The caller's record still waits for OK.
    ReWriteInfo();
}

// The edits must reach the copy before the copy is assigned to the caller's record, and both must
// be done before accept, since the caller goes on with the record once exec returns.
void Tfprog::BokClick() {
    ReWriteInfo();
    if (ProgramRecordRef) *ProgramRecordRef = WorkProgram;
    accept();
}

// The dialog lives only for this call, so the pointer it keeps to the record cannot outlast the
// caller's reference. On cancel the result is false and the record keeps its values.
bool RunProgramLinkDialog(TProgramRecord& record, int32_t index, QWidget* parent) {
    Tfprog dialog(parent);
    dialog.SetProgramRecord(record, index);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace tavo
