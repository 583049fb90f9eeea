// The main window's commands that open the symbol, floating frame and text formats forms.
#include "app/DialogCommands.h"

#include "app/TFFloatFr.h"
#include "app/TFFormato.h"
#include "app/TFInsSym.h"
#include "app/TfPrinc.h"
#include "app/logic/AppMessages.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/TextInsertion.h"
#include "document/view/EditorInputView.h"
#include "document/view/TKVEdit.h"

namespace tavo {

void InsertSymbolCommand(TfPrinc& main) {
    if (!ActiveEditor) return ShowInfo(NoEditableWindowMessage);
    TFInsSym form(&main);
    if (form.exec() != QDialog::Accepted) return;
    main.FormActivate();
    // The active editor is looked up again because the form and FormActivate have run since the
    // first test, and it may no longer be the same one or be there at all.
    if (ActiveEditor) ActiveEditor->Input().KeyPress(form.ChosenChar);
}

void NewFloatingFrameCommand(TfPrinc& main) {
    if (!ActiveEditor) return ShowInfo(NoEditableWindowMessage);
    TFFloatFr form(main.EditorServices(), &main);
    form.PrepareNewFloatingFrame();
    // The form has to know the page before it opens, so this stands ahead of exec.
    form.Logic.CallingPage = ActiveEditor->Engine().Spec.Page;
    if (form.exec() != QDialog::Accepted) return;
    main.FormActivate();
    if (!ActiveEditor) return;
    EditorEngine& e = ActiveEditor->Engine();
    // The caret is read now, after the form has closed, and FloatRef only once OK was given. The
    // caret is normalised after the tag has gone into the text.
    PlaceObjectTag(e, e.CaretState.CaretChar, form.Logic.FloatRef);
    main.EditorServices().editing.NormalizeCaret(*ActiveEditor);
}

void FloatingFramePropertiesCommand(TfPrinc& main, ObjectRef frame) {
    if (!ActiveEditor) return ShowInfo(NoEditableWindowMessage);
    const auto index = static_cast<int32_t>(ObjectRefIndex(frame));
    // A reference of another kind, or to a frame no longer in the store, ends the command without
    // a message, before a form is made for it.
    if (ObjectRefKind(frame) != inputStat || !ObjectStore.Has(inputStat, index)) return;
    TFFloatFr form(main.EditorServices(), &main);
    form.SetFloatingFrameIndex(index);
    if (form.exec() != QDialog::Accepted) return;
    main.FormActivate();
    main.BriformattaClick();
}

void TextFormatsCommand(TfPrinc& main) {
    RunTextFormatsDialog(main);
    main.FormActivate();
}

} // namespace tavo
