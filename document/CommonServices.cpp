// Small routines every subsystem shares.
#include "document/CommonServices.h"

#include "document/Messages.h"
#include "platform/core/Paths.h"
#include "platform/core/Process.h"
#include "platform/core/TextCase.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace tavo {

namespace fs = std::filesystem;

int ClassifyExtension(std::string_view fileName, const ExtensionTable& table) {
    std::string ext = UpperCp1252(ExtensionPart(fileName.substr(0, 79)));
    for (size_t i = 0; i < table.size(); ++i)
        if (!ext.empty() && ext == table[i]) return static_cast<int>(i);
    return 4;
}

namespace {

void EnsureTrailing(std::string& path, size_t maxLength, char sep) {
    if (path.empty() || path.back() != sep) path += sep;
    if (path.size() > maxLength) path.resize(maxLength);
}

} // namespace

void EnsureTrailingBackslash(std::string& path, size_t maxLength) {
    EnsureTrailing(path, maxLength, '\\');
}

void EnsureTrailingSlash(std::string& path, size_t maxLength) {
    EnsureTrailing(path, maxLength, '/');
}

std::string InstanceHexId() {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(CurrentInstanceNumber()));
    return buf;
}

FileCopy CopyFileQuietly(std::string_view source, std::string_view target) {
    const fs::path from = ToLocalPath(source);
    const fs::path to = ToLocalPath(target);
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) return FileCopy::NoSource;
    // The same file under another spelling (or a link to it) is never copied onto
    // itself: that would empty it.
    if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) return FileCopy::SameFile;

    auto fail = [&](const fs::path& tmp) {
        std::error_code ignored;
        if (!tmp.empty()) fs::remove(tmp, ignored);
        return FileCopy::Failed;
    };

    fs::path tmp = to;
    tmp += ".~" + InstanceHexId();
    {
        std::ifstream in(from, std::ios::binary);
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!in || !out) return fail(out ? tmp : fs::path());
        std::vector<char> buffer(32641);
        for (;;) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            std::streamsize got = in.gcount();
            if (got > 0) out.write(buffer.data(), got);
            if (!out) return fail(tmp);
            if (got < static_cast<std::streamsize>(buffer.size())) break;
        }
        if (in.bad()) return fail(tmp);
        out.flush();
        if (!out) return fail(tmp);
    }
    fs::rename(tmp, to, ec);
    if (ec) return fail(tmp);
    return FileCopy::Copied;
}

bool CopyFileChecked(std::string_view source, std::string_view target) {
    FileCopy done = CopyFileQuietly(source, target);
    if (done == FileCopy::Failed)
        ShowInfo("Errore copiando il file: " + std::string(source) + " su:" + std::string(target));
    return done == FileCopy::Copied;
}

void DeleteTempFolder(std::string_view folder) {
    if (folder.empty()) return;
    const fs::path dir = ToLocalPath(folder);
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(dir, ec))) return;
    bool failed = false;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] == '.') continue; // hidden files are not searched
        fs::file_status st = it->symlink_status(ec);
        if (ec) continue;
        if (!fs::is_regular_file(st) && !fs::is_symlink(st)) continue;
        std::error_code rm;
        if (!fs::remove(it->path(), rm) || rm) failed = true;
    }
    if (failed) ShowInfo("Errore cancellando files temporanei!");
    fs::remove(dir, ec); // fails, and is ignored, when something is left in it
}

namespace {

bool KeptNameChar(unsigned char c) {
    return c == ' ' || c == '!' || (c >= 39 && c <= 59) || c == '=' || (c >= 63 && c <= 126);
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

} // namespace

std::string FilterNameChars(std::string_view text) {
    std::string out;
    for (char c : text)
        if (KeptNameChar(static_cast<unsigned char>(c))) out += c;
    return out;
}

void FilterNameCharsInPlace(std::string& text, size_t maxLength) {
    text = FilterNameChars(text);
    if (text.size() > maxLength) text.resize(maxLength);
}

int CompareTextNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return 1;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return 1;
    return 0;
}

int FindWordInList(std::string& word, size_t maxLength, WordList& list) {
    if (word.size() > maxLength) word.resize(maxLength);
    word = UpperCp1252(word);
    const int count = list.Count();
    const int selected = list.SelectedIndex();
    auto holds = [&](int i) {
        return UpperCp1252(list.ItemText(i)).find(word) != std::string::npos;
    };
    int found = WordNotFound;
    for (int i = selected + 1; i < count && found == WordNotFound; ++i)
        if (holds(i)) found = i;
    for (int i = 0; i <= selected && i < count && found == WordNotFound; ++i)
        if (holds(i)) found = i;
    if (found == WordNotFound) {
        ShowInfo("La parola " + word + " non compare in nessuno degli elementi\rdella lista.");
        return WordNotFound;
    }
    list.SelectItem(found);
    return found;
}

namespace {
ProgramEndHook g_endHook;
} // namespace

void EndProgram(int exitCode) {
    if (g_endHook) return g_endHook(exitCode);
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

ProgramEndHook SetProgramEndHook(ProgramEndHook hook) {
    ProgramEndHook old = std::move(g_endHook);
    g_endHook = std::move(hook);
    return old;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

char HexDigitChar(int value) {
    if (value >= 0 && value <= 9) return static_cast<char>('0' + value);
    if (value >= 10 && value <= 15) return static_cast<char>('A' + value - 10);
    return '\0';
}

ColorRef ParseHtmlColor(std::string_view text) {
    auto digit = [&](size_t i) { return i < text.size() ? HexDigitValue(text[i]) : 0; };
    auto byte = [&](size_t i) { return static_cast<ColorRef>(digit(i) * 16 + digit(i + 1)); };
    return byte(0) + byte(2) * 256 + byte(4) * 65536;
}

ColorRef HtmlColorToColorRef(std::string_view text) {
    return text.empty() ? 0 : ParseHtmlColor(text.substr(1));
}

std::string ColorRefToHtmlColor(ColorRef color) {
    std::string out;
    for (int shift : {0, 8, 16}) {
        int b = static_cast<int>((color >> shift) & 0xFF);
        out += HexDigitChar(b >> 4);
        out += HexDigitChar(b & 15);
    }
    return out;
}

} // namespace tavo
