// The base address of the web page being loaded, the resolving of the addresses
// met in it, and the fetching of its pictures into the cache folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// What the page being loaded resolves its references against.
struct TBrowseBase {
    static constexpr size_t MaxField = 255;
    std::string Host;
    std::string Path;
    // The file name of the last http:// page address, replaced by the local copy once
    // fetched; or the local file of a file:// page.
    std::string File;
    uint16_t Port = 80;
};
extern TBrowseBase BrowseBase;

// HTTP transfers of the web page loader. The program's side is the server dialogue's
// GET into a file; tests give their own.
class ResourceFetcher {
public:
    virtual ~ResourceFetcher() = default;
    // GET `path` from `host`:`port` into `localFile`: the HTTP status, 0 when the
    // transfer failed. With `anyAnswer` a whole answer is written whatever its status
    // (a page shows the server's error page); otherwise only a 2xx answer is.
    virtual int Get(const std::string& host, uint16_t port, std::string_view path,
                    const std::string& localFile, bool anyAnswer) = 0;
};

// The resources fetched during one page load, four lines each: the address as
// requested, the local file (empty when the fetch failed), "date time ", "content".
using ResourceMapLines = std::vector<std::string>;
constexpr size_t ResourceMapLinesPerEntry = 4;

// The text up to and including its last '/' or '\' (the first character is never
// looked at); "/" when there is none.
std::string ExtractUrlDirectory(std::string_view text);
// The last '.' (not the first character) and up to three characters after it,
// upper-cased: ".HTML" gives ".HTM". Empty without a '.'. Separators do not stop the
// search: "/dir.x/file" gives ".X/F".
std::string GetUpperExtension(std::string_view path);

// Host and file are forgotten; path and port stay.
void ForgetBrowseBase();
// An http:// address becomes the base; any other leaves it as it is.
void SetBrowseBase(std::string_view address);

// The local file to load for a page address, fetching it when it lies on a server;
// empty when there is nothing to load. Sets the base.
std::string ResolvePageUrl(std::string_view address, ResourceFetcher& fetcher);
// The file an http:// page is fetched into: the work folder's "tmpbrows" with the
// extension of the base's file.
std::string BrowsePageFile();

// Makes a relative reference absolute against the base, in place, cut to maxLength.
// A reference holding ':' is left as it is.
void MakeAbsoluteUrl(std::string& reference, size_t maxLength);

// The local file of a picture's address: an http:// address is fetched into the
// cache folder at most once per page load (the map remembers it, failures too); a
// file:// address names a local file, taken only when the page itself is local.
// Empty when the resource is not available.
std::string FetchResource(std::string_view address, ResourceMapLines& map,
                          ResourceFetcher& fetcher);

} // namespace tavo
