// Messages that several commands and dialogs of the editor show.
#pragma once

namespace tavo {

// "Selezionare una finestra editabile!": a command that needs an editor found none.
extern const char* const NoEditableWindowMessage;
// "E' stato raggiunto il limite di creazione elementi\roppure è finita la memoria: ..."
extern const char* const CreationLimitMessage;

} // namespace tavo
