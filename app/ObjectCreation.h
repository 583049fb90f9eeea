// Objects made or edited through the dialog of their kind.
//
// Pages have theirs (the page properties form); the other kinds get theirs with the
// object manager and the picture and program link dialogs, and until then say that
// they are not available yet.
#pragma once

#include "document/Records.h"

#include <cstdint>
#include <string>

namespace tavo {

// Runs the dialog of `kind` on `record`, object `index` of the store (-1: one being
// made). True when the dialog ended with OK.
bool RunCreateDialog(uint8_t kind, ObjectRecord& record, int32_t index);

// Makes an object of `kind` named `name` through its dialog: a record is filled by the
// dialog and, on OK, takes a slot of the store. Its index, or -1 when none was made;
// `name` receives the stored name.
int32_t CreateObject(std::string& name, uint8_t kind);

} // namespace tavo
