// The hypertext's properties between the document header and its dialog.
#include "app/logic/HypertextProperties.h"

#include "document/ObjectStore.h"

namespace tavo {

// Carries the hypertext's properties from the document header into a plain form and back. On the
// way out, flags become booleans and a page number the store has no page for becomes -1. On the
// way in, a negative selection is skipped, so such a number survives an OK unchanged. The cover
// button's flag is inverted in both directions.
HypertextPropertiesForm PresetHypertextProperties(TDocumentHeader& header) {
    header.Authors.back() = '\0';
    HypertextPropertiesForm f;
    f.Title = header.Title.shown();
    f.Authors = header.AuthorsText();
    f.SaveCounter = header.SaveCounter;
    const int pages = ObjectStore.Count(testoHtml);
    for (int i = 0; i < pages; ++i) f.PageTitles.push_back(ObjectStore.Page(i).Title.shown());
    // With 5 pages, a stored 4 is shown as 4, while 5 or -2 gives -1.
    f.IndexPage = header.IndexPage >= 0 && header.IndexPage < pages ? header.IndexPage : -1;
    f.CoverPage = header.CoverPage >= 0 && header.CoverPage < pages ? header.CoverPage : -1;
    f.ReadOnly = header.ReadOnly != 0;
    f.NoReaderButtons = header.NoReaderButtons != 0;
    f.IndexButton = header.ShowIndexButton != 0;
    f.SearchButton = header.ShowSearchButton != 0;
    f.HelpButton = header.ShowHelpButton != 0;
    f.CoverButton = header.HideCoverButton == 0;
    f.ProportionalFace = header.ProportionalFace.shown();
    f.FixedFace = header.FixedFace.shown();
    return f;
}

void ApplyHypertextProperties(const HypertextPropertiesForm& f, TDocumentHeader& header) {
    header.SaveCounter = f.SaveCounter;
    // The cut is made here, so the form may hold a longer title than the header is given.
    header.Title.assign(f.Title.substr(0, MaxTitleTyped));
    header.SetAuthorsText(f.Authors);
    if (f.IndexPage >= 0) header.IndexPage = f.IndexPage;
    if (f.CoverPage >= 0) header.CoverPage = f.CoverPage;
    header.ReadOnly = f.ReadOnly;
    header.NoReaderButtons = f.NoReaderButtons;
    header.ShowIndexButton = f.IndexButton;
    header.ShowSearchButton = f.SearchButton;
    header.ShowHelpButton = f.HelpButton;
    header.HideCoverButton = !f.CoverButton;
    header.FixedFace.assign(f.FixedFace.substr(0, MaxFaceName));
    header.ProportionalFace.assign(f.ProportionalFace.substr(0, MaxFaceName));
}

} // namespace tavo
