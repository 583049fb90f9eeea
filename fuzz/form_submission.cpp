// A submitted form over any page text and any dynamic field's text: the elements found lie in
// the page and the pressed button among them, expansions and the pairs stay within their
// block, and nothing outside the texts is read.
#include "app/logic/FormSubmission.h"
#include "document/Records.h"
#include "net/PageCalls.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const tavo::ObjectRef button = tavo::MakeObjectRef(tavo::bottoneCGI, data[0] % 8);
    const size_t split = size > 2 ? 1 + data[1] % (size - 1) : 1;
    const std::string page(reinterpret_cast<const char*>(data + 1), split - 1);
    const std::string text(reinterpret_cast<const char*>(data + split), size - split);

    const tavo::FormElements form = tavo::CollectFormElements(page.c_str(), button);
    if (form.formStart >= 0 &&
        std::find(form.elements.begin(), form.elements.end(), button) == form.elements.end())
        std::abort();
    if (form.elementWithoutStart && !form.elements.empty()) std::abort();

    tavo::FormVariableList vars;
    for (size_t i = 0; i + 1 < text.size() && vars.size() < 8; i += 7)
        vars.push_back({text.substr(i, 3), text.substr(i + 1, 40), (text[i] & 1) != 0});
    if (tavo::ExpandFormVariables(text, vars).size() >= tavo::FormBlockSize) std::abort();
    if (tavo::FormPairsText(vars).size() >= tavo::FormBlockSize) std::abort();
    std::string encoded;
    tavo::UrlEncode(tavo::FormSendData(vars, true), encoded);
    if (encoded.size() >= tavo::CgiBlockSize) std::abort();
    return 0;
}
