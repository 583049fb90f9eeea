// Fuzz target: the HTML importer through the web page loader, over an empty store and a
// fetcher that always fails.
//
// The first byte chooses the page's address (a server's or a local file's); the rest is
// the page handed in memory. The stored page must end at its NUL within a page's size,
// every table must hold within its record's limits, and the release must free every
// object the load listed.
#include "convert/WebPageLoader.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/PageMarkup.h"
#include "document/ProgramSettings.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace tavo;

namespace {

struct FailingFetcher : ResourceFetcher {
    int Get(const std::string&, uint16_t, std::string_view, const std::string&, bool) override {
        return 0;
    }
};

// Boxes (a picture that is no picture, a page too long) are part of the run, not output.
struct QuietBoxes : MessageSink {
    int Show(MessageKind, const std::string&, const std::string&, bool) override { return IDOK; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietBoxes boxes;
    static bool ready = [] {
        SetMessageSink(&boxes);
        ProgramSettings.Browse = true;
        ProgramSettings.LavoroPath = "/nonexistent-tavo-work/";
        return ObjectStore.AllocateArrays();
    }();
    if (!ready || size == 0 || size > 70000) return 0;
    ResetDocument();
    BrowseBase = TBrowseBase{};
    const char* url = (data[0] & 1) ? "http://h:8080/dir/page.htm" : "file:///dir/page.htm";
    const std::string html(reinterpret_cast<const char*>(data + 1), size - 1);

    FailingFetcher fetcher;
    ResourceMapLines resources;
    std::vector<ObjectRef> loaded;
    BrowseContext context{fetcher, resources, loaded};
    const int32_t page = LoadBrowsePage(context, url, &html);
    if (page < 0) __builtin_trap(); // nothing here can fail but the store
    const TPageRecord& p = ObjectStore.Page(page);
    if (p.Text.empty() || p.Text.size() > PageBufferSize || p.Text.back() != '\0' ||
        std::strlen(p.Text.c_str()) + 1 != p.Text.size() || p.TextLength != int32_t(p.Text.size()))
        __builtin_trap();
    for (int32_t i = 0; i < ObjectStore.Count(tabellaHtml); ++i) {
        const TTableRecord& t = ObjectStore.Table(i);
        if (t.Rows < 1 || t.Rows > 254 || t.Columns < 1 || t.Columns > 100) __builtin_trap();
    }
    if (loaded.empty() || loaded.back() != MakeObjectRef(testoHtml, uint32_t(page)))
        __builtin_trap();
    ReleaseBrowseObjects(loaded);
    for (ObjectRef ref : loaded) {
        const uint8_t kind = ObjectRefKind(ref);
        const auto index = static_cast<int32_t>(ObjectRefIndex(ref));
        if (ObjectStore.Record(kind, index).StatusByte() != FreeMarkOfKind(kind)) __builtin_trap();
    }
    return 0;
}
