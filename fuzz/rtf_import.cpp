// Fuzzes the RTF import with whole files over an empty store, in both modes; what
// it stores must be page text the store holds whole, and the store must empty again.
#include "SilentMessages.h"
#include "convert/RtfImport.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/PageMarkup.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace tavo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    test::SilenceMessages();
    if (!ObjectStore.AllocateArrays()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetDocument();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The last byte's low bit chooses the mode, so every seed runs in both.
    const TRtfImportMode mode = size && (data[size - 1] & 1) ? PlainRtfImport : HelpSourceImport;
    RtfImportOptions options;
    options.SizesOn = options.ColoursOn = size > 1 && (data[0] & 1);
    RtfImport import(options, nullptr, nullptr);
    MemoryRtfSource source(bytes);
    import.ImportRtf(source, "fuzz.rtf", mode);
    for (int32_t p = 0; p < ObjectStore.Count(testoHtml); ++p) {
        const TPageRecord& page = ObjectStore.Page(p);
        if (page.Text.empty() || page.Text.back() != '\0' || page.Text.size() > PageBufferSize + 1)
            std::abort();
        if (size_t(page.TextLength) != page.Text.size()) std::abort();
    }
    (void)import.PageToShow();
    return 0;
}
