// Loading a web page as a page of the hypertext.
#include "convert/WebPageLoader.h"

#include "document/Messages.h"
#include "document/NormalizeMarkup.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tavo {

// Turns a web address or ready HTML into a page of the store, and later empties what that load
// created. LoadBrowsePage settles the base address first, since the importer resolves references
// against it, then reads the file, parses it, normalizes the markup and stores the text. The
// context carries the list of created objects and the resource map between these steps. That list
// is what ReleaseBrowseObjects is given to undo a load.
const char* const BrowseDisabledMessage = "Modo browse Internet disabilitato.\r\nPer abilitarlo "
                                          "scegliere Opzioni|Programma|Cambia|Editor";
const char* const BrowseFileTooLongMessage = "Il file \xE8 troppo grande: \xE8 stato troncato!";
const char* const BrowsePageFailedMessage = "Pagina non disponibile!";

namespace {

bool IsHttp(const std::string& address) { return address.rfind("http://", 0) == 0; }

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The page file's text, cut where it would not fit a page's import.
std::string ReadPageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    const auto length = std::filesystem::file_size(path, ec);
    if (!in || ec) throw std::runtime_error("page file");
    // The size counts one byte beyond the text: 32619 bytes give 32620 and are read whole, while
    // 32620 or more set the limit and 32619 are kept.
    size_t size = static_cast<size_t>(length) + 1;
    if (length >= BrowseFileLimit) {
        ShowWarning(BrowseFileTooLongMessage);
        size = BrowseFileLimit;
    }
    std::string text(size - 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Keeps what was really read, should the stream deliver less than the measured length.
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

} // namespace

int32_t LoadBrowsePage(BrowseContext& context, const std::string& browseUrl,
                       const std::string* html) {
    // Cleared before the first return, so a refused load leaves no objects or resources of the
    // previous one listed.
    context.LoadedObjectList.clear();
    context.ResourceMap.clear();
    if (!ProgramSettings.Browse && IsHttp(browseUrl)) {
        ShowInfo(BrowseDisabledMessage);
        return -1;
    }
    std::string local;
    if (html) SetBrowseBase(browseUrl);
    else local = ResolvePageUrl(browseUrl, context.Fetcher);

    int32_t page = -1;
    try {
        page = AllocObjectSlot(testoHtml);
        if (!html && !IsRegularFile(local)) return -1;
        std::string input;
        if (!html) {
            input = ReadPageFile(local);
            if (IsHttp(browseUrl)) {
                std::error_code ec;
                std::filesystem::remove(local, ec); // the fetched copy
            }
        }
        std::string markup = "\n";
        HtmlImporter(context, page).ParseHtml(html ? std::string_view(*html) : input, markup);
        std::string normalized = NormalizeMarkup(markup, true, false);
        // The stored text carries its closing NUL as part of its length, like the "\n\0" in
        // ReleaseBrowseObjects.
        normalized.push_back('\0');
        TPageRecord& record = ObjectStore.Page(page);
        record.Status = 0;
        record.SetStoredText(std::move(normalized));
        context.LoadedObjectList.push_back(MakeObjectRef(testoHtml, static_cast<uint32_t>(page)));
        return page;
    } catch (...) {
        ShowInfo(BrowsePageFailedMessage);
        // The slot stays free, without what the page's text had set in it.
        if (page >= 0 && ObjectStore.Has(testoHtml, page) &&
            ObjectStore.Page(page).Status == FreePage)
            ResetObjectRecord(testoHtml, ObjectStore.Page(page), page);
        return -1;
    }
}

void ReleaseBrowseObjects(const std::vector<ObjectRef>& loadedObjects) {
    for (ObjectRef ref : loadedObjects) {
        const uint8_t kind = ObjectRefKind(ref);
        const auto index = static_cast<int32_t>(ObjectRefIndex(ref));
        ObjectRecord* record = ObjectStore.Find(kind, index);
        // A reference the store no longer finds is skipped.
        if (!record) continue;
        // The page's own objects are listed themselves: its reset must not follow its text.
        if (kind == testoHtml)
            static_cast<TPageRecord&>(*record).SetStoredText(std::string("\n\0", 2));
        ResetObjectRecord(kind, *record, index);
    }
}

} // namespace tavo
