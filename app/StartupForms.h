// The forms that live for the whole run, created in their fixed order at start.
#pragma once

#include <QStringList>

namespace tavo {

// Creates the thirteen forms (the main window first, so it is the application's main
// form), points the server dialogue's trace at the tools window's memo and clears the
// file dialogs' initial folder. `executablePath` decides the role.
void CreateStartupForms(const QString& executablePath, const QStringList& arguments);
// Points the main window's web browsing at the web page loader, its transfers at the
// server dialogue.
// Frees them, the main window last.
void DestroyStartupForms();

// The file dialogs' initial folder; empty, so they open in the current folder.
extern std::string DialogInitialDir;

// The whole program: forms, main window shown, message loop. Returns the exit code.
int RunEditorProgram(int argc, char** argv);

} // namespace tavo
