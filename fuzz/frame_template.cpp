// Fuzzes reading a frame-set template (*.frm): a template that was read is a sound tree,
// written as a template again its records read back to the same records; a refused one
// leaves a default root.
#include "document/FrameDesign.h"
#include "document/Messages.h"
#include "document/Records.h"

#include "FrameRecords.h"
#include "SilentMessages.h"

#include <algorithm>

#include <cstdint>
#include <cstdlib>

using namespace tavo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    test::SilenceMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMultitextRecord rec;
    const bool keepPages = size > 0 && (data[size - 1] & 1) != 0;
    const bool read = ReadTemplate({data, size}, rec, keepPages, 7);
    const TFrame* root = FrameSetRoot(rec);
    if (!root) std::abort();
    if (!read && (!root->Children.empty() || root->Spec.Page != 7)) std::abort();
    if (FrameTreeDepth(*root) > MaxFrameDepth) std::abort();

    // Written again, it is a template whose records read back to the same records (the
    // header keeps the byte count the record held before).
    const Bytes written = TemplateBytes(rec);
    if (GetI32(written.data(), 89) != TMultitextRecord::StoredFrameSpecSize) std::abort();
    TMultitextRecord again;
    if (!ReadTemplate(written, again, true, 7)) std::abort();
    const std::span<const uint8_t> records = std::span(written).subspan(TMultitextRecord::Size);
    if (!test::DistinctFrameIds(records)) return 0;
    const Bytes rewritten = TemplateBytes(again);
    if (!std::equal(records.begin(), records.end(), rewritten.begin() + TMultitextRecord::Size,
                    rewritten.end()))
        std::abort();
    return 0;
}
