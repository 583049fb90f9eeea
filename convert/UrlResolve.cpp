// Resolving web addresses against the page being loaded, and the picture cache.
#include "convert/UrlResolve.h"

#include "document/ProgramSettings.h"
#include "net/HttpAnswer.h"
#include "platform/core/Paths.h"
#include "platform/core/TextCase.h"

#include <filesystem>

namespace tavo {

// Remembers the page being browsed in BrowseBase and resolves further addresses against it.
// ResolvePageUrl moves the base to a new page and returns the local file to open; MakeAbsoluteUrl
// completes a reference from the base, and FetchResource turns the result into a file, through the
// cache or straight from disk. Host is the switch: while it is set, relative addresses go by Path
// on that server, and while it is empty they go by the folder of File. The base must therefore be
// set before a page's references are resolved.
TBrowseBase BrowseBase;

namespace {

constexpr std::string_view HttpScheme = "http://";
constexpr std::string_view FileScheme = "file://";

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

std::string Cut(std::string_view s, size_t max = TBrowseBase::MaxField) {
    return std::string(s.substr(0, max));
}

bool BeginsWithSeparator(std::string_view s) { return !s.empty() && IsPathSeparator(s[0]); }

void SplitIntoBase(std::string_view address) {
    SplitUrlResult u = SplitUrl(address);
    BrowseBase.Host = Cut(u.host);
    BrowseBase.Path = Cut(u.path);
    BrowseBase.File = Cut(u.fileName);
    BrowseBase.Port = u.port;
}

bool IsRegularFile(const std::string& path) {
    // With ec, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The extension a cached picture takes from its address; nothing when the address's
// would name anything but a plain file in the cache folder (a separator, "..", a
// query's '?' or ':').
std::string CacheExtension(std::string_view path) {
    // At most four characters come back, dot included: "/a/pic.jpeg" gives ".JPE", while "/a.b/c"
    // gives ".B/C" and is refused for its separator.
    std::string ext = GetUpperExtension(path);
    for (size_t i = 1; i < ext.size(); ++i) {
        const char c = ext[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return std::string();
    }
    // A lone dot, as from "pic.", counts as no extension.
    return ext.size() > 1 ? ext : std::string();
}

std::string HexOrdinal(uint32_t n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s(8, '0');
    // Filled in from the right, four bits at a time: 300 gives "0000012C".
    for (int i = 7; i >= 0; --i, n >>= 4) s[static_cast<size_t>(i)] = digits[n & 15];
    return s;
}

// A new cache name for a picture, and the setting moved on so that no later run
// reuses it; empty without a cache folder.
std::string NewCacheStem() {
    std::optional<std::string> folder = CacheFolderOf(ProgramSettings.LavoroPath);
    if (!folder) return std::string();
    // Counted as unsigned, so that the step past the largest value wraps around instead of
    // overflowing.
    const auto ord = static_cast<uint32_t>(ProgramSettings.CacheOrd);
    ProgramSettings.CacheOrd = static_cast<int32_t>(ord + 1);
    return JoinPath(*folder, HexOrdinal(ord));
}

// Loads under a ".CCH" name and gives the file its own extension only after a 200 answer: with
// ordinal 300, "/a/pic.gif" goes from 0000012C.CCH to 0000012C.GIF. A load that fails returns an
// empty path but has still used up its ordinal.
std::string FetchIntoCache(std::string_view address, ResourceFetcher& fetcher) {
    const std::string stem = NewCacheStem();
    if (stem.empty()) return std::string();
    SplitUrlResult u = SplitUrl(address);
    if (u.host.empty()) return std::string();
    const std::string cacheFile = stem + ".CCH";
    std::error_code ec;
    if (fetcher.Get(u.host, u.port, u.path, cacheFile, false) != 200) {
        std::filesystem::remove(cacheFile, ec);
        return std::string();
    }
    std::string named = stem + CacheExtension(u.path);
    if (named == cacheFile) return named;
    std::filesystem::rename(cacheFile, named, ec);
    // A file that could not be renamed is still there under its cache name.
    return ec ? cacheFile : named;
}

} // namespace

// Keeps the last separator: "/docs/a/b.html" gives "/docs/a/". Index 0 is not searched, since a
// '/' there gives the same result as the fallback.
std::string ExtractUrlDirectory(std::string_view text) {
    for (size_t i = text.size(); i > 1; --i)
        if (IsPathSeparator(text[i - 1])) return std::string(text.substr(0, i));
    return "/";
}

std::string GetUpperExtension(std::string_view path) {
    for (size_t i = path.size(); i > 1; --i)
        if (path[i - 1] == '.') return UpperCp1252(path.substr(i - 1, 4));
    return std::string();
}

// Path and Port may keep their old values, as they are used here only while Host is set.
void ForgetBrowseBase() {
    BrowseBase.Host.clear();
    BrowseBase.File.clear();
}

// Moves the base without loading anything; an address of another kind leaves it as it was.
void SetBrowseBase(std::string_view address) {
    if (StartsWith(address, HttpScheme)) SplitIntoBase(address);
}

std::string BrowsePageFile() {
    return JoinPath(ProgramSettings.LavoroPath, "tmpbrows" + ExtensionPart(BrowseBase.File));
}

// A relative address is joined to the base: from "/docs/a.html", "b.html" gives "/docs/b.html",
// while "/b.html" replaces the whole path. An address with some other scheme changes nothing, and
// the current file is returned.
std::string ResolvePageUrl(std::string_view address, ResourceFetcher& fetcher) {
    bool fetch = false;
    if (StartsWith(address, HttpScheme)) {
        SplitIntoBase(address);
        if (BrowseBase.Host.empty()) BrowseBase.File.clear();
        else fetch = true;
    } else if (StartsWith(address, FileScheme)) {
        BrowseBase.File = Cut(address.substr(FileScheme.size()));
        // Without a host, later relative addresses are taken as local files.
        BrowseBase.Host.clear();
    } else if (address.find(':') == std::string_view::npos) {
        if (!BrowseBase.Host.empty()) {
            BrowseBase.Path =
                Cut(BeginsWithSeparator(address)
                        ? std::string(address)
                        : ExtractUrlDirectory(BrowseBase.Path) + std::string(address));
            fetch = true;
        } else {
            BrowseBase.File = Cut(BeginsWithSeparator(address)
                                      ? std::string(address)
                                      : FolderPart(BrowseBase.File) + std::string(address));
        }
    }
    if (fetch) {
        // Must come before File is overwritten below, because the name borrows File's extension.
        const std::string local = BrowsePageFile();
        // What an earlier page left there must not be shown for this one.
        std::error_code ec;
        std::filesystem::remove(local, ec);
        // The status is not looked at, so the path is returned whether or not the page arrived.
        fetcher.Get(BrowseBase.Host, BrowseBase.Port, BrowseBase.Path, local, true);
        BrowseBase.File = Cut(local);
    }
    BrowseBase.File = ToLocalPath(BrowseBase.File);
    return BrowseBase.File;
}

void MakeAbsoluteUrl(std::string& reference, size_t maxLength) {
    if (reference.find(':') != std::string::npos) return;
    std::string base;
    if (!BrowseBase.Host.empty()) {
        base = std::string(HttpScheme) + BrowseBase.Host + ":" + std::to_string(BrowseBase.Port);
        if (!BeginsWithSeparator(reference)) base += ExtractUrlDirectory(BrowseBase.Path);
    } else {
        base = std::string(FileScheme);
        if (!BeginsWithSeparator(reference)) base += FolderPart(BrowseBase.File);
    }
    reference = Cut(base + reference, maxLength);
}

std::string FetchResource(std::string_view address, ResourceMapLines& map,
                          ResourceFetcher& fetcher) {
    if (StartsWith(address, HttpScheme)) {
        for (size_t i = 0; i + 1 < map.size(); i += ResourceMapLinesPerEntry)
            if (map[i] == address) return map[i + 1];
        std::string local = FetchIntoCache(address, fetcher);
        // Entered even when the fetch failed: the empty path then answers the next request for
        // this address without asking the server again. The number of lines must match
        // ResourceMapLinesPerEntry, the step of the search above.
        map.insert(map.end(), {std::string(address), local, "date time ", "content"});
        return local;
    }
    if (StartsWith(address, FileScheme)) {
        // A page from a server names no files of this machine.
        if (!BrowseBase.Host.empty()) return std::string();
        std::string local = ToLocalPath(address.substr(FileScheme.size()));
        // Local files are used where they are, neither copied to the cache nor entered in the map.
        return IsRegularFile(local) ? local : std::string();
    }
    // Relative addresses end here too, so they have to go through MakeAbsoluteUrl first.
    return std::string();
}

} // namespace tavo
