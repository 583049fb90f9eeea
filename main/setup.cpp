// The installer program.
#include "installer/forms/InstallerProgram.h"

int main(int argc, char** argv) { return tavo::RunSetupProgram(argc, argv); }
