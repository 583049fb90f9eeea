// Makes the program's own help hypertext from its readable source:
//   make_selfhelp <source.txt> <selfhelp.kvx>
// writes the document through the object store and the document writer;
//   make_selfhelp --into-work-folder <selfhelp.kvx>
// copies it into the work folder of tavoedit.ini (where the help client names it)
// unless a help document is already there.
//
// The source is UTF-8 text, one section a page, the pages in order from 0:
//   @titolo, @autori, @indice, @copertina   the document's title, notes, index and cover
//   == N Title                             starts page N
//   chiavi: a, b, c                        (first line of a page) its keywords
// then paragraphs separated by empty lines: a line "! text" is a heading, lines
// "- text" make a bulleted list, other lines are joined into one paragraph. The text
// is page markup (<B>, <I>, <TT>, ...); [[N]] links to page N with its title as the
// link text, [[N|text]] with the text given. Lines starting with '#' are comments.
#include "document/DocumentHeader.h"
#include "document/KvxFile.h"
#include "document/NormalizeMarkup.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"
#include "platform/core/Paths.h"
#include "platform/core/Windows1252.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tavo;

namespace {

struct SourceError : std::runtime_error {
    SourceError(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what) {}
};

struct Page {
    int line = 0; // where its section starts, for messages
    std::string title;
    std::vector<std::string> keywords;
    std::vector<std::string> body; // the source lines, in Windows-1252
};

struct Source {
    std::string title, authors;
    int indexPage = 0, coverPage = 0;
    std::vector<Page> pages;
};

// UTF-8 to Windows-1252; a character the code page lacks is an error of the source.
std::string ToCp1252(const std::string& utf8, int line) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<uint8_t>(utf8[i]);
        uint32_t cp = c;
        size_t extra = 0;
        if (c >= 0xF0) cp = c & 0x07, extra = 3;
        else if (c >= 0xE0) cp = c & 0x0F, extra = 2;
        else if (c >= 0xC0) cp = c & 0x1F, extra = 1;
        else if (c >= 0x80) throw SourceError(line, "not UTF-8");
        for (size_t k = 1; k <= extra; ++k) {
            if (i + k >= utf8.size()) throw SourceError(line, "UTF-8 cut short");
            const auto b = static_cast<uint8_t>(utf8[i + k]);
            if ((b & 0xC0) != 0x80) throw SourceError(line, "not UTF-8");
            cp = (cp << 6) | (b & 0x3F);
        }
        i += extra + 1;
        const int byte = UnicodeToWindows1252(cp);
        if (byte < 0) throw SourceError(line, "a character Windows-1252 has not");
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

int Number(const std::string& text, int line) {
    size_t used = 0;
    int n = 0;
    try {
        n = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || n < 0) throw SourceError(line, "not a page number");
    return n;
}

Source ReadSource(std::istream& in) {
    Source src;
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (!raw.empty() && raw[0] == '#') continue;
        const std::string text = ToCp1252(raw, line);
        if (text.rfind("== ", 0) == 0) {
            const std::string head = Trim(text.substr(3));
            const size_t blank = head.find(' ');
            if (blank == std::string::npos) throw SourceError(line, "a page needs a title");
            if (Number(head.substr(0, blank), line) != static_cast<int>(src.pages.size()))
                throw SourceError(line, "page " + std::to_string(src.pages.size()) + " expected");
            Page page;
            page.line = line;
            page.title = Trim(head.substr(blank + 1));
            if (page.title.size() > 75) throw SourceError(line, "title longer than 75");
            src.pages.push_back(std::move(page));
        } else if (src.pages.empty()) {
            if (Trim(text).empty()) continue;
            const size_t blank = text.find(' ');
            const std::string key = text.substr(0, blank);
            const std::string value = blank == std::string::npos ? "" : Trim(text.substr(blank));
            if (key == "@titolo") src.title = value;
            else if (key == "@autori") src.authors += (src.authors.empty() ? "" : "\r\n") + value;
            else if (key == "@indice") src.indexPage = Number(value, line);
            else if (key == "@copertina") src.coverPage = Number(value, line);
            else throw SourceError(line, "text before the first page");
        } else if (Page& page = src.pages.back();
                   page.body.empty() && page.keywords.empty() && text.rfind("chiavi:", 0) == 0) {
            std::stringstream words(text.substr(7));
            for (std::string w; std::getline(words, w, ',');)
                if (!Trim(w).empty()) page.keywords.push_back(Trim(w));
            if (page.keywords.size() > TPageRecord::KeywordSlots)
                throw SourceError(line, "more than 20 keywords");
        } else {
            page.body.push_back(text);
        }
    }
    if (src.pages.empty()) throw SourceError(line, "no pages");
    return src;
}

// [[N]] and [[N|text]] become links to page N.
std::string Links(const std::string& text, const Source& src, int line) {
    std::string out;
    size_t at = 0;
    for (size_t open; (open = text.find("[[", at)) != std::string::npos;) {
        const size_t close = text.find("]]", open);
        if (close == std::string::npos) throw SourceError(line, "[[ without ]]");
        out += text.substr(at, open - at);
        const std::string inside = text.substr(open + 2, close - open - 2);
        const size_t bar = inside.find('|');
        const int target = Number(inside.substr(0, bar), line);
        if (target >= static_cast<int>(src.pages.size()))
            throw SourceError(line, "link to a page that does not exist");
        const std::string shown = bar == std::string::npos
                                      ? src.pages[static_cast<size_t>(target)].title
                                      : inside.substr(bar + 1);
        out +=
            MakeObjectTag(MakeObjectRef(testoHtml, static_cast<uint32_t>(target))) + shown + "<%>";
        at = close + 2;
    }
    return out + text.substr(at);
}

// Blocks of a page: paragraphs, headings and lists, an empty line between two of
// them (a heading and a list break their lines themselves).
std::string PageMarkup(const Page& page, const Source& src) {
    enum class Block { None, Paragraph, Heading, List };
    std::string markup;
    Block last = Block::None;
    auto begin = [&](Block next) {
        if (last == Block::Paragraph && next != Block::None)
            markup += next == Block::List ? "" : "<BR><BR>";
        if (last == Block::List && next != Block::List) markup += "</UL>";
        if (last == Block::List && next == Block::Paragraph) markup += "<BR>";
        last = next;
    };
    std::string paragraph;
    auto flush = [&] {
        if (paragraph.empty()) return;
        begin(Block::Paragraph);
        markup += paragraph;
        paragraph.clear();
    };
    int line = page.line;
    for (const std::string& raw : page.body) {
        ++line;
        const std::string text = Links(Trim(raw), src, line);
        if (text.empty()) {
            flush();
        } else if (text.rfind("! ", 0) == 0) {
            flush();
            begin(Block::Heading);
            markup += "<FONT SIZE=4><B>" + text.substr(2) + "</B><FONT SIZE=3><BR>";
        } else if (text.rfind("- ", 0) == 0) {
            flush();
            if (last != Block::List) {
                begin(Block::List);
                markup += "<UL>";
            }
            markup += "<LI>" + text.substr(2);
        } else {
            paragraph += (paragraph.empty() ? "" : " ") + text;
        }
    }
    flush();
    begin(Block::None);
    return "<FONT SIZE=5><B>" + page.title + "</B><FONT SIZE=3><BR><HR>" + markup;
}

int MakeDocument(const std::string& sourcePath, const std::string& target) {
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make_selfhelp: cannot read %s\n", sourcePath.c_str());
        return 1;
    }
    Source src;
    try {
        src = ReadSource(in);
    } catch (const SourceError& e) {
        std::fprintf(stderr, "%s: %s\n", sourcePath.c_str(), e.what());
        return 1;
    }
    if (!ObjectStore.AllocateArrays()) return 1;
    ResetDocument();
    DocHeader.Title.assign(src.title);
    DocHeader.SetAuthorsText(src.authors);
    DocHeader.IndexPage = src.indexPage;
    DocHeader.CoverPage = src.coverPage;
    DocHeader.ReadOnly = 1; // opens in reader view, in the editor too
    std::map<std::string, int32_t> keywords;
    try {
        for (const Page& page : src.pages) {
            const int32_t p = AppendObjectSlot(testoHtml);
            TPageRecord& record = ObjectStore.Page(p);
            record.Status = 0;
            record.Title.assign(page.title);
            record.BackColor = 0x00FFFFFF; // white pages read best
            std::string markup = PageMarkup(page, src);
            std::string text = NormalizeMarkup(markup, true, false);
            text.push_back('\0');
            record.SetStoredText(text);
            int slot = 0;
            for (const std::string& word : page.keywords) {
                auto [it, added] = keywords.try_emplace(word, 0);
                if (added) {
                    it->second = AppendObjectSlot(keyword);
                    ObjectStore.Keyword(it->second).Keyword.assign(word);
                }
                record.Keywords[static_cast<size_t>(slot++)] = it->second;
            }
        }
    } catch (const SourceError& e) {
        std::fprintf(stderr, "%s: %s\n", sourcePath.c_str(), e.what());
        return 1;
    }
    if (!SaveDocument(target)) {
        std::fprintf(stderr, "make_selfhelp: cannot write %s\n", target.c_str());
        return 1;
    }
    return 0;
}

// Puts the built document into the work folder the program reads from its
// settings, once: a help document already there is left as it is.
int IntoWorkFolder(const std::string& built) {
    namespace fs = std::filesystem;
    ReadSettings(SettingsFilePath(), true);
    const fs::path folder = ToLocalPath(ProgramSettings.LavoroPath);
    if (!IsAbsoluteWorkFolder(ProgramSettings.LavoroPath)) {
        std::fprintf(stderr, "make_selfhelp: no work folder in the settings\n");
        return 1;
    }
    const fs::path target = folder / "selfhelp.kvx";
    std::error_code ec;
    if (fs::exists(target, ec)) return 0;
    fs::create_directories(folder, ec);
    if (!fs::copy_file(built, target, ec)) {
        std::fprintf(stderr, "make_selfhelp: cannot copy to %s\n", target.string().c_str());
        return 1;
    }
    std::printf("%s\n", target.string().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--into-work-folder") return IntoWorkFolder(argv[2]);
    if (argc == 3) return MakeDocument(argv[1], argv[2]);
    std::fprintf(stderr, "usage: make_selfhelp <source.txt> <selfhelp.kvx>\n"
                         "       make_selfhelp --into-work-folder <selfhelp.kvx>\n");
    return 1;
}
