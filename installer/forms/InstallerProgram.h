// The installer program: its forms, created in their fixed order, and the message loop.
#pragma once

#include <QString>

namespace tavo {

// Creates the wizard (the main window), the server dialogue, the disk prompt and the
// information box, in that order; `sourceFolder` is the install source folder.
void CreateInstallerForms(const QString& sourceFolder);
void DestroyInstallerForms();

// The whole program. Returns the exit code.
int RunSetupProgram(int argc, char** argv);

} // namespace tavo
