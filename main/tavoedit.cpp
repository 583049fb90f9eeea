// The editor program; started as tavord it is the reader.
#include "app/StartupForms.h"

int main(int argc, char** argv) { return tavo::RunEditorProgram(argc, argv); }
