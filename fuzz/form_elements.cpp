// Form elements as a document stores them (any subtype, sizes and block) opened in their
// dialog and stored again with OK: the block stays within its size and ends with its NUL,
// a list's option count is what its block holds, a second OK changes nothing more, and a
// button's typed name never names a page that is not there.
#include "app/logic/ElementNames.h"
#include "app/logic/FormElementForms.h"
#include "document/Bytes.h"
#include "document/ObjectStore.h"
#include "document/OptionList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

tavo::Bytes Written(const tavo::ObjectRecord& r) {
    tavo::Bytes b(r.ByteSize());
    r.Write(b.data());
    return b;
}

void CheckBlock(const tavo::TBlockElementHead& r) {
    if (!r.Block) return;
    Check(r.BlockSize == static_cast<int32_t>(r.Block->size()));
    Check(r.Block->size() <= tavo::MaxBlockText + 1);
    Check(!r.Block->empty() && r.Block->back() == '\0');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavo;
    if (size < 8) return 0;
    const std::string block(reinterpret_cast<const char*>(data + 8), size - 8);

    TFormFieldRecord field;
    field.Subtype = static_cast<uint8_t>(1 + data[0] % 12);
    for (size_t i = 0; i < 6; ++i) field.Body[177 - 97 + i] = data[1 + i];
    field.Name.assign(block.substr(0, 79));
    field.SetValue(block.substr(0, data[7] % 80));
    field.SetBlockText(block.substr(0, block.find('\0')));
    StaticElementForm form = LoadStaticElement(field);
    OptionBlock kept = StoreStaticElement(form, field);
    CheckBlock(field);
    if (field.Subtype == 8 || field.Subtype == 9) {
        Check(field.Body[178 - 97] == static_cast<uint8_t>(kept.options));
        Check(static_cast<int>(ReadOptionList(*field.Block).size()) == kept.options);
    }
    // Stored again without a change, the element stays what it became.
    const tavo::Bytes once = Written(field);
    StoreStaticElement(LoadStaticElement(field), field);
    Check(Written(field) == once);

    TDynamicFieldRecord dynamic;
    dynamic.Subtype = static_cast<uint8_t>(1 + data[1] % 12);
    dynamic.FillMode = data[2] & 1;
    dynamic.Name.assign(block.substr(0, 79));
    dynamic.Source.assign(block.substr(0, 127));
    dynamic.QueryWord2.assign(block.substr(block.size() / 2, 127));
    dynamic.SetBlockText(block.substr(0, block.find('\0')));
    StoreDynamicElement(LoadDynamicElement(dynamic), dynamic);
    CheckBlock(dynamic);
    const tavo::Bytes stored = Written(dynamic);
    StoreDynamicElement(LoadDynamicElement(dynamic), dynamic);
    Check(Written(dynamic) == stored);

    const int32_t pages = 1 + data[3] % 40;
    const ButtonNameReading name = ReadButtonName(block.substr(0, 79), pages);
    Check(name.page >= -1 && name.page < pages);
    return 0;
}
