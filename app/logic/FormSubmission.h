// The form variables of a submitted form, their expansion in the texts of dynamic fields,
// the elements a form button sends, and the texts a form is shown and sent as.
#pragma once

#include "document/ObjectRef.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// One variable of a submitted form; names may repeat. A password's value is sent but never
// shown.
struct FormVariable {
    std::string name;
    std::string value;
    bool secret = false;
};
using FormVariableList = std::vector<FormVariable>;

// The block the pairs text and an expanded text are held in.
constexpr size_t FormBlockSize = 32640;

// `text` with each quoted name ("name") replaced by the value of the first variable of that
// name, regardless of case; an unknown name vanishes, two quotes in a row give one quote and
// an unclosed quote is kept with the rest of the text. At most FormBlockSize - 1 characters.
std::string ExpandFormVariables(std::string_view text, const FormVariableList& variables);

// Appends `piece` unless the text would then reach FormBlockSize characters.
void AppendFormData(std::string& pairs, std::string_view piece);

// The form's pairs as the tools window shows them: name=value and a line end each, the
// values of passwords masked.
std::string FormPairsText(const FormVariableList& variables);
// The data a form is sent with: name, byte 1, value and a line end each, a line end inside
// a value marked so that it is not taken for the end of the pair; `masked` gives the same
// with the values of passwords masked, for the trace and the request memo.
std::string FormSendData(const FormVariableList& variables, bool masked);

// The elements a form button sends: those after the last form start before it, up to the
// next form start, with the button itself and no other button.
struct FormElements {
    int32_t formStart = -1;
    std::vector<ObjectRef> elements;
    bool elementWithoutStart = false; // a field before any form start: nothing is sent
};
FormElements CollectFormElements(const char* pageText, ObjectRef button);

// The value a file field sends: such fields cannot be sent by this program.
extern const char* const FileFieldValue;

} // namespace tavo
