// Messages that several commands and dialogs of the editor show.
#include "app/logic/AppMessages.h"

namespace tavo {

const char* const NoEditableWindowMessage = "Selezionare una finestra editabile!";
const char* const CreationLimitMessage =
    "E' stato raggiunto il limite di creazione elementi\roppure \xE8 finita la memoria: chiudi "
    "qualche applicazione\re riprova";

} // namespace tavo
