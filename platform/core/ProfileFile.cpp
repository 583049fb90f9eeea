// A Windows profile (INI) file reader and writer.
#include "platform/core/ProfileFile.h"

#include "platform/core/TextCase.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

namespace tavo {

namespace {

std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

std::string Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return std::string(v.substr(1, v.size() - 2));
    return std::string(v);
}

std::optional<int64_t> ParseWhole(std::string_view s) {
    s = Trim(s);
    bool neg = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        neg = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (s.size() > 1 && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    uint64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return neg ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
}

} // namespace

ProfileFile::ProfileFile(std::filesystem::path path) : path_(std::move(path)) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    std::ostringstream ss;
    ss << in.rdbuf();
    Parse(ss.str());
    loaded_ = true;
}

void ProfileFile::Parse(std::string_view bytes) {
    sections_.clear();
    sections_.push_back(Section{});
    eol_ = "\r\n";
    size_t firstLf = bytes.find('\n');
    if (firstLf != std::string_view::npos && (firstLf == 0 || bytes[firstLf - 1] != '\r'))
        eol_ = "\n";
    endsWithEol_ = bytes.empty() || bytes.back() == '\n';

    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        std::string_view raw = bytes.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
        pos = nl == std::string_view::npos ? bytes.size() : nl + 1;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        std::string_view t = Trim(raw);
        if (!t.empty() && t.front() == '[') {
            size_t close = t.find(']');
            if (close != std::string_view::npos) {
                Section s;
                s.hasHeader = true;
                s.name = std::string(Trim(t.substr(1, close - 1)));
                s.headerRaw = std::string(raw);
                sections_.push_back(std::move(s));
                continue;
            }
        }
        Line line;
        line.raw = std::string(raw);
        size_t eq = t.find('=');
        if (!t.empty() && t.front() != ';' && eq != std::string_view::npos) {
            line.isEntry = true;
            line.key = std::string(Trim(t.substr(0, eq)));
            line.value = std::string(Trim(t.substr(eq + 1)));
        }
        sections_.back().lines.push_back(std::move(line));
    }
}

std::string ProfileFile::Serialize() const {
    std::string out;
    bool first = true;
    auto put = [&](const std::string& line) {
        if (!first) out += eol_;
        out += line;
        first = false;
    };
    for (const Section& s : sections_) {
        if (s.hasHeader) put(s.headerRaw);
        for (const Line& l : s.lines) put(l.raw);
    }
    if (!first && endsWithEol_) out += eol_;
    return out;
}

bool ProfileFile::Save() const { return SaveAs(path_); }

bool ProfileFile::SaveAs(const std::filesystem::path& path) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::random_device rd;
    fs::path tmp = path;
    tmp += ".tmp" + std::to_string(rd() % 1000000);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        std::string bytes = Serialize();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

ProfileFile::Section* ProfileFile::FindSection(std::string_view name) {
    for (Section& s : sections_)
        if (s.hasHeader && EqualNoCaseCp1252(s.name, name)) return &s;
    return nullptr;
}

const ProfileFile::Section* ProfileFile::FindSection(std::string_view name) const {
    return const_cast<ProfileFile*>(this)->FindSection(name);
}

std::optional<std::string> ProfileFile::Find(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (!s) return std::nullopt;
    for (const Line& l : s->lines)
        if (l.isEntry && EqualNoCaseCp1252(l.key, key)) return Unquote(l.value);
    return std::nullopt;
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
    auto v = Find(section, key);
    return v ? *v : std::string(def);
}

int32_t ProfileFile::ReadInteger(std::string_view section, std::string_view key,
                                 int32_t def) const {
    auto v = Find(section, key);
    if (!v) return def;
    auto n = ParseWhole(*v);
    if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max())
        return def;
    return static_cast<int32_t>(*n);
}

int16_t ProfileFile::ReadSmallInt(std::string_view section, std::string_view key,
                                  int16_t def) const {
    int32_t v = ReadInteger(section, key, def);
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        return def;
    return static_cast<int16_t>(v);
}

bool ProfileFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    Section* s = FindSection(section);
    if (!s) {
        // A new section goes at the end, after a blank line when the file has text.
        if (sections_.empty()) sections_.emplace_back();
        Section& last = sections_.back();
        bool endsBlank = !last.lines.empty() && Trim(last.lines.back().raw).empty();
        if ((last.hasHeader || !last.lines.empty()) && !endsBlank) last.lines.push_back(Line{});
        Section ns;
        ns.hasHeader = true;
        ns.name = std::string(section);
        ns.headerRaw = "[" + ns.name + "]";
        sections_.push_back(std::move(ns));
        s = &sections_.back();
    }
    for (Line& l : s->lines) {
        if (l.isEntry && EqualNoCaseCp1252(l.key, key)) {
            l.value = std::string(value);
            l.raw = l.key + "=" + l.value;
            return;
        }
    }
    Line nl;
    nl.isEntry = true;
    nl.key = std::string(key);
    nl.value = std::string(value);
    nl.raw = nl.key + "=" + nl.value;
    // After the section's last entry, so blank lines before the next section stay there.
    size_t at = s->lines.size();
    while (at > 0 && Trim(s->lines[at - 1].raw).empty()) --at;
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(nl));
}

void ProfileFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void ProfileFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

bool ProfileFile::SectionExists(std::string_view section) const {
    return FindSection(section) != nullptr;
}

bool ProfileFile::KeyExists(std::string_view section, std::string_view key) const {
    return Find(section, key).has_value();
}

std::vector<std::string> ProfileFile::Sections() const {
    std::vector<std::string> out;
    for (const Section& s : sections_)
        if (s.hasHeader) out.push_back(s.name);
    return out;
}

std::vector<std::string> ProfileFile::Keys(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* s = FindSection(section))
        for (const Line& l : s->lines)
            if (l.isEntry) out.push_back(l.key);
    return out;
}

void ProfileFile::DeleteKey(std::string_view section, std::string_view key) {
    Section* s = FindSection(section);
    if (!s) return;
    std::erase_if(s->lines,
                  [&](const Line& l) { return l.isEntry && EqualNoCaseCp1252(l.key, key); });
}

void ProfileFile::EraseSection(std::string_view section) {
    std::erase_if(sections_, [&](const Section& s) {
        return s.hasHeader && EqualNoCaseCp1252(s.name, section);
    });
}

} // namespace tavo
