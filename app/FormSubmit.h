// A form sent from its page: its values read from the page's controls into the form
// variables, sent to a server script by GET or POST or handed to another page, and the
// contents of dynamic fields fetched as their controls are made.
#pragma once

#include "document/Geometry.h"
#include "document/ObjectRef.h"

#include <cstdint>
#include <string>

namespace tavo {

class TfPrinc;
class TKVEdit;

// The reader released the mouse at `point` on form button `button` of `editor`'s page.
void SubmitForm(TfPrinc& main, TKVEdit& editor, ObjectRef button, Point point);

// What dynamic field `index` shows: its file, or the query script's answer to its two
// words and its text with the form variables expanded; empty when nothing came.
std::string DynamicFieldContent(TfPrinc& main, int32_t index);

} // namespace tavo
