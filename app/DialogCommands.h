// The main window's commands that open the symbol, floating frame and text formats forms.
#pragma once

#include "document/ObjectRef.h"

namespace tavo {

class TfPrinc;

// "Simbolo...": the symbol chosen is typed into the active editor.
void InsertSymbolCommand(TfPrinc& main);
// "Finestra..." (and the tool bar's floating window button): a new floating frame placed
// in the active editor's page at the caret.
void NewFloatingFrameCommand(TfPrinc& main);
// "Proprietà finestra libera...": the floating frame `frame` shown by the editor of the
// last click, edited; the page is shown again after OK.
void FloatingFramePropertiesCommand(TfPrinc& main, ObjectRef frame);
// "Formati del testo...".
void TextFormatsCommand(TfPrinc& main);

} // namespace tavo
