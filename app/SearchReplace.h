// Search and replace across pages from the main window: the search dialog, the next
// occurrence (also F3) and the replacement with its confirmation.
#pragma once

namespace tavo {

class TfPrinc;
class TKVEdit;

void Cercasostituisci1Click(TfPrinc& main);
void RunSearchDialog(TfPrinc& main);
void FindNext(TfPrinc& main);
// Puts the caret's and anchor's lines in step with a caret set at `pos`.
void SelectFoundText(TKVEdit& editor, int pos);

} // namespace tavo
