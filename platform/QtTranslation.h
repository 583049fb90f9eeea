// Qt's own texts (file dialogs, standard buttons) in the program's language.
#pragma once

namespace tavo {

// Loads Qt's Italian translation from Qt's translations folder into the running
// application, once. False when it is not installed: Qt's texts stay English.
bool InstallQtTranslation();

} // namespace tavo
