// The form start dialog.
#include "app/TFiniziof.h"

#include "app/DialogControls.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "platform/ContextHelp.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace tavo {

using namespace form;

namespace {
constexpr int HelpPage = 136;
} // namespace

TFiniziof::TFiniziof(QWidget* parent) : QDialog(parent) {
    setObjectName("Finiziof");
    setWindowTitle(ToQString(FormStartCaption));
    setFixedSize(470, 300);
    Razione = new RadioGroup(this, "Razione", "Azione",
                             {"USO NORMALE: Chiama un CGI con metodo GET ",
                              "USO NORMALE: Chiama un CGI con metodo POST ",
                              "USO ESTESO: Chiama una pagina (specificata nel bottone) "},
                             {8, 8, 454, 100});
    // The first choice is preselected, so a new form start has a valid method even if the user
    // never touches the group.
    Razione->SetItemIndex(0);
    NewLabel(this, "CGI o mailto:::(dove applicabile):", {8, 116, 454, 20});
    Eazione = NewEdit(this, "Eazione", "", {8, 136, 454, 24}, 255);
    CBputEncType = NewCheckBox(this, "CBputEncType", "Seleziona codifica ENCTYPE", {8, 170});
    Eenctype = NewEdit(this, "Eenctype", "", {232, 168, 230, 24}, 79);
    NewLabel(this,
             "Il modulo finisce alla fine della pagina, o al primo marcatore successivo di inizio "
             "modulo presente sulla stessa pagina.",
             {8, 202, 454, 40});
    Bok = NewButton(this, "Bok", "&Ok", {206, 260, 80, 30});
    Bok->setDefault(true);
    BAnnulla = NewButton(this, "BAnnulla", "&Annulla", {294, 260, 80, 30});
    Button2 = NewButton(this, "Button2", "&?", {382, 260, 80, 30});
    connect(Bok, &QPushButton::clicked, this, &TFiniziof::BokClick);
    connect(BAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button2, &QPushButton::clicked, this, &TFiniziof::Button2Click);
}

void TFiniziof::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Loading again on those would overwrite what the user has typed.
    if (!event->spontaneous()) FormShow();
}

// Clears FormStartRef first, so a cancelled dialog leaves -1 for the caller. A negative index
// stands for a new form start and loads nothing, as does an index the store does not hold.
void TFiniziof::FormShow() {
    FormStartRef = -1;
    if (FormStartIndex < 0 || !ObjectStore.Has(inizioForm, FormStartIndex)) return;
    const FormStartForm f = LoadFormStart(ObjectStore.FormStart(FormStartIndex));
    Razione->SetItemIndex(f.method);
    SetEditText(Eazione, f.action);
    SetEditText(Eenctype, f.enctype);
    CBputEncType->setChecked(f.sendEnctype);
}

void TFiniziof::BokClick() {
    // A negative ItemIndex is turned into 0, the GET choice, so the stored method is never
    // negative.
    const FormStartForm f{std::max(Razione->ItemIndex(), 0), EditText(Eazione), EditText(Eenctype),
                          CBputEncType->isChecked()};
    // The commit works on a local copy of the index. If it throws, FormStartIndex and FormStartRef
    // keep their values and the dialog stays open, so the user can retry or cancel; both are
    // updated only on success.
    int32_t index = FormStartIndex;
    try {
        FormStartRef = static_cast<int32_t>(CommitFormStart(index, f));
    } catch (const ECreazioneTab&) {
        ShowInfo(OutOfMemoryMessage);
        return;
    }
    FormStartIndex = index;
    accept();
}

void TFiniziof::Button2Click() { ShowContextHelp(HelpPage); }

} // namespace tavo
