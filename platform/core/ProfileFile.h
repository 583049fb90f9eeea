// A Windows profile (INI) file: sections and keys matched without regard to case,
// values kept literally, and every line the program does not change kept as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

class ProfileFile {
public:
    ProfileFile() = default;
    // Reads the file if it exists; a missing file is an empty profile.
    explicit ProfileFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }
    bool loaded() const { return loaded_; }

    // Replaces the contents with the bytes of a profile (CR LF or LF lines).
    void Parse(std::string_view bytes);
    // The profile's bytes, unchanged lines exactly as they were read.
    std::string Serialize() const;
    // Writes to path() through a temporary file beside it, so a failed write leaves
    // the old file whole. Creates the folder if needed. False on any failure.
    bool Save() const;
    bool SaveAs(const std::filesystem::path& path) const;

    // The value of a key, trimmed of blanks and of one pair of enclosing quotes,
    // or nothing when the section or key is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    // A decimal number (or 0x / $ hexadecimal); a value that is not a whole number of
    // the type's range gives the default.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    int16_t ReadSmallInt(std::string_view section, std::string_view key, int16_t def) const;
    // Stored as 0 and 1; any other number reads as true.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    bool SectionExists(std::string_view section) const;
    bool KeyExists(std::string_view section, std::string_view key) const;
    // Section names and the keys of a section as spelled in the file, in file order.
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;
    void DeleteKey(std::string_view section, std::string_view key);
    void EraseSection(std::string_view section);

private:
    struct Line {
        std::string raw; // as read, without its line end
        bool isEntry = false;
        std::string key;   // trimmed, as spelled
        std::string value; // trimmed raw value
    };
    struct Section {
        bool hasHeader = false; // the lines before the first header have none
        std::string name;
        std::string headerRaw;
        std::vector<Line> lines;
    };

    Section* FindSection(std::string_view name);
    const Section* FindSection(std::string_view name) const;

    std::filesystem::path path_;
    bool loaded_ = false;
    std::string eol_ = "\r\n";
    bool endsWithEol_ = true;
    std::vector<Section> sections_ = std::vector<Section>(1);
};

} // namespace tavo
