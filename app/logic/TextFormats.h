// The text formats dialog without its widgets: the format list, the state of the style,
// size and colour buttons, every change stored at once, and the sample page.
#pragma once

#include "document/CommonServices.h"
#include "document/Records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// "Con questo pulsante cancelli il formato\rselezionato. Sei sicuro?"
extern const char* const DeleteFormatQuestion;

// What the style, size and colour buttons of the dialog show.
struct FormatButtons {
    bool bold = false;
    bool italic = false;
    bool fixed = false;
    int sizeIndex = 2; // 0-5; -1: no size button down
    ColorRef colour = 0;

    bool operator==(const FormatButtons&) const = default;
};

// The sample text of a format: its opening tags, then two lines of letters and digits.
std::string FormatSampleMarkup(const TTextFormatRecord& format);

class TextFormats {
public:
    static constexpr int SizeButtons = 6;
    // The stored length of the sample page's text.
    static constexpr size_t SampleBufferSize = 1000;

    // The dialog opens: a page slot is taken for the sample (PreviewPage).
    void Open();
    // The dialog closes: the sample page is free again.
    void Close();
    int32_t PreviewPage = -1;

    // Every format record's name, free ones included: entry i is record i.
    static std::vector<std::string> FormatNames();

    // The buttons of format `index`, and its sample put on the preview page.
    FormatButtons ShowFormat(int32_t index);
    // A button was pressed: format `index` takes the buttons' state at once.
    void StoreButtons(int32_t index, const FormatButtons& buttons);
    // "Nuovo formato": a format named `name` (made unique, markup characters replaced)
    // with the buttons' state; its index, and `name` holds the final name.
    int32_t CreateFormat(std::string& name, const FormatButtons& buttons);
    // Renames format `index` (the name is taken as typed).
    void RenameFormat(int32_t index, std::string_view name);
    // Asks, then frees format `index`. True when it was deleted.
    bool DeleteFormat(int32_t index);

private:
    void RenderFormatSample(const TTextFormatRecord& format);
    static void FillFromButtons(TTextFormatRecord& format, const FormatButtons& buttons);
};

} // namespace tavo
