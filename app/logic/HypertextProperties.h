// The hypertext's properties as its properties dialog shows and stores them: the document
// header's title, authors text, save counter, index and cover pages, reader buttons and faces.
#pragma once

#include "document/DocumentHeader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

// The most the authors box takes as typed; the header keeps AuthorsMaxText of it.
constexpr size_t MaxAuthorsTyped = 1536;
constexpr size_t MaxTitleTyped = 79;
constexpr size_t MaxFaceName = 39;

struct HypertextPropertiesForm {
    std::string Title;
    std::string Authors; // line breaks as CR LF, as the header keeps them
    int32_t SaveCounter = 0;
    std::vector<std::string> PageTitles; // every page record, in index order
    int32_t IndexPage = -1;              // a selection; -1 none
    int32_t CoverPage = -1;
    bool ReadOnly = false;
    bool NoReaderButtons = false;
    bool IndexButton = true;
    bool SearchButton = true;
    bool HelpButton = true;
    bool CoverButton = true; // shown; the header keeps "hidden"
    std::string ProportionalFace;
    std::string FixedFace;
};

// What the dialog shows of `header` and of the open document's pages. The authors
// field's last byte is cleared first, so its text always ends within the field.
HypertextPropertiesForm PresetHypertextProperties(TDocumentHeader& header);

// OK in editor mode: the header from the form. The authors text keeps its first
// AuthorsMaxText characters, the faces MaxFaceName; a list with nothing selected
// leaves its page as it was.
void ApplyHypertextProperties(const HypertextPropertiesForm& form, TDocumentHeader& header);

} // namespace tavo
