// Form variables, their expansion, and the texts a form is shown and sent as.
#include "app/logic/FormSubmission.h"

#include "document/Records.h"
#include "net/PageCalls.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace tavo {

// Prepares what a form shows and sends. ExpandFormVariables puts variable values into a text,
// FormPairsText and FormSendData turn the variable list into text for reading or sending, and
// CollectFormElements scans a page for the elements that belong to a pressed button. The text
// builders keep their output below FormBlockSize, but they differ in whether an oversized piece is
// cut, dropped or ends the work.
const char* const FileFieldValue =
    "questa voce non pu\xF2 essereper il momento testata in TAVO.Per il funzionamento in "
    "Netscape richiedeENCTYPE=multipart/form-data.Si noti che in questo caso la tecnica di "
    "passaggioparametri al CGI \xE8 differente anche per glialtri inputs.\r\n";

namespace {

constexpr size_t OutputLimit = FormBlockSize - 1;
constexpr size_t NameLimit = 255;

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

void CopyUpToLimit(std::string& out, std::string_view piece) {
    // The inner min keeps the unsigned subtraction from wrapping if `out` is already past the
    // limit; the piece is then cut to nothing.
    out.append(piece.substr(0, OutputLimit - std::min(out.size(), OutputLimit)));
}

std::string Masked(const FormVariable& v) {
    // One star stands for each byte, so the masked text keeps the length of the value.
    return v.secret ? std::string(v.value.size(), '*') : v.value;
}

} // namespace

// Text between two quotes is a variable name, matched without regard to case. With x = 5, the text
// a"x"b"" gives a5b", since an empty name stands for one quote.
std::string ExpandFormVariables(std::string_view text, const FormVariableList& variables) {
    std::string out;
    size_t pos = 0;
    while (true) {
        const size_t open = text.find('"', pos);
        if (open == std::string_view::npos) {
            CopyUpToLimit(out, text.substr(pos));
            break;
        }
        const std::string_view before = text.substr(pos, open - pos);
        // Text ahead of a quote that does not fit ends the expansion uncopied, unlike the tail
        // after the last name, which is cut to fit.
        if (out.size() + before.size() >= FormBlockSize) break;
        out.append(before);
        const size_t close = text.find('"', open + 1);
        // A quote without a partner is ordinary text and is copied along with what follows it.
        if (close == std::string_view::npos) {
            CopyUpToLimit(out, text.substr(open));
            break;
        }
        const std::string_view name = text.substr(open + 1, std::min(close - open - 1, NameLimit));
        pos = close + 1;
        if (name.empty()) {
            if (out.size() + 1 > OutputLimit) break;
            out.push_back('"');
            continue;
        }
        const auto found =
            std::find_if(variables.begin(), variables.end(),
                         [&](const FormVariable& v) { return SameName(v.name, name); });
        // An unknown name disappears together with its quotes.
        if (found == variables.end()) continue;
        if (out.size() + found->value.size() > OutputLimit) break;
        out.append(found->value);
    }
    return out;
}

void AppendFormData(std::string& pairs, std::string_view piece) {
    // A piece that does not fit is dropped whole. Later, shorter pieces may still go in, so a long
    // value can be missing while its line end is present.
    if (pairs.size() + piece.size() < FormBlockSize) pairs.append(piece);
}

std::string FormPairsText(const FormVariableList& variables) {
    std::string pairs;
    for (const FormVariable& v : variables) {
        AppendFormData(pairs, v.name);
        AppendFormData(pairs, "=");
        AppendFormData(pairs, Masked(v));
        AppendFormData(pairs, "\r\n");
    }
    return pairs;
}

std::string FormSendData(const FormVariableList& variables, bool masked) {
    std::string data;
    for (const FormVariable& v : variables) {
        // A text box's own line ends travel inside its value, as a browser sends them.
        std::string value;
        const std::string shown = masked ? Masked(v) : v.value;
        for (size_t i = 0; i < shown.size(); ++i) {
            const char c = shown[i];
            if (c == '\r' || c == '\n') {
                value.push_back(CgiValueLineEnd);
                // CR LF counts as one line end, so the LF is skipped; a lone CR or LF also gives
                // one mark.
                if (c == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n') ++i;
            } else {
                value.push_back(c);
            }
        }
        AppendFormData(data, v.name);
        AppendFormData(data, "\x01");
        AppendFormData(data, value);
        AppendFormData(data, "\r\n");
    }
    return data;
}

// Walks the references in page order, starting the list afresh at each form start until the button
// is met. For start A, field 1, start B, field 2, button, field 3, start C, the result is B with
// field 2, the button and field 3.
FormElements CollectFormElements(const char* pageText, ObjectRef button) {
    FormElements form;
    if (!pageText) return form;
    const size_t length = std::strlen(pageText);
    bool buttonSeen = false;
    size_t pos = 0;
    while (true) {
        const char* tag = std::strstr(pageText + pos, "<$");
        if (!tag) break;
        const size_t at = static_cast<size_t>(tag - pageText);
        // A reference takes ten characters from "<$"; one cut off by the end of the text is not
        // decoded.
        if (at + 10 > length) break;
        int32_t index = 0;
        uint8_t kind = 0;
        const ObjectRef ref = DecodeObjectRef(tag + 1, index, kind);
        pos = at + 10;
        if (kind == inputStat || kind == inputDin) {
            if (form.formStart < 0) {
                form.elementWithoutStart = true;
                form.elements.clear();
                return form;
            }
            form.elements.push_back(ref);
        } else if (kind == bottoneCGI) {
            // Other buttons of the form are passed over, so the list names just the one pressed.
            if (ref == button) {
                buttonSeen = true;
                form.elements.push_back(ref);
            }
        } else if (kind == inizioForm) {
            if (buttonSeen) break;
            form.formStart = index;
            form.elements.clear();
        }
    }
    // Without the button, formStart goes back to -1, though `elements` may still hold the last
    // form's fields; test formStart first.
    if (!buttonSeen) form.formStart = -1;
    return form;
}

} // namespace tavo
