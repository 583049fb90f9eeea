// Small routines every subsystem shares: file and folder helpers, name filters,
// comparison, the word search in lists, and HTML colour conversions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace tavo {

// Windows colour, 0x00BBGGRR.
using ColorRef = uint32_t;

// --- files and folders ---

// A table of four extensions with their dot, upper case (".WAV", ".MID", ...).
using ExtensionTable = std::array<std::string_view, 4>;
// The index of the first entry equal to the upper-cased extension of `fileName`
// (of its first 79 characters), or 4 when none is.
int ClassifyExtension(std::string_view fileName, const ExtensionTable& table);

// Appends a backslash (a slash) unless the path already ends with one; an empty path
// becomes the separator alone. The result is cut to maxLength. Local folders on this
// system end with a slash.
void EnsureTrailingBackslash(std::string& path, size_t maxLength);
void EnsureTrailingSlash(std::string& path, size_t maxLength);

// This instance as 8 upper-case hexadecimal digits: names the per-instance folder
// into which a document's files are extracted, and temporary files.
std::string InstanceHexId();

// Copies source to target unless they are the same file (whatever their names) or the
// source is missing. The copy is written beside the target and renamed over it when
// complete, so a failed copy leaves the old target whole. True when copied; a failed
// copy shows "Errore copiando il file: <source> su:<target>".
bool CopyFileChecked(std::string_view source, std::string_view target);
// The same copy without a message, for callers that show their own.
enum class FileCopy { Copied, SameFile, NoSource, Failed };
FileCopy CopyFileQuietly(std::string_view source, std::string_view target);

// Deletes the plain files of `folder` (not hidden ones, not sub-folders, and links
// themselves rather than what they point to), then the folder itself when it is empty.
// A file that cannot be deleted shows "Errore cancellando files temporanei!".
void DeleteTempFolder(std::string_view folder);

// --- characters ---

// Keeps the blank, '!', the characters 39 to 59, '=' and 63 to 126; drops every
// other character (control characters, '"', '#', '$', '%', '&', '<', '>', accented ones).
std::string FilterNameChars(std::string_view text);
void FilterNameCharsInPlace(std::string& text, size_t maxLength);

// 0 when the texts have the same length and equal characters after upper-casing a-z, else 1.
int CompareTextNoCase(std::string_view a, std::string_view b);

inline void SwapLongints(int32_t& a, int32_t& b) { std::swap(a, b); }
inline void SwapSmallints(int16_t& a, int16_t& b) { std::swap(a, b); }

// --- word search in a list ---

// What FindWordInList needs of a list box.
class WordList {
public:
    virtual ~WordList() = default;
    virtual int Count() const = 0;
    virtual std::string ItemText(int index) const = 0; // Windows-1252
    virtual int SelectedIndex() const = 0;             // -1 when none
    // Makes the item the current one (and marks it selected in a multi-select list).
    virtual void SelectItem(int index) = 0;
};

constexpr int WordNotFound = -1;

// Upper-cases `word` (cut to maxLength) in place and searches the items for one whose
// upper-cased text contains it: from the item after the selected one to the last, then
// from the first to the selected one. The item found is selected and its index returned;
// when none holds the word, "La parola <word> non compare in nessuno degli elementi\r
// della lista." is shown and the result is WordNotFound.
int FindWordInList(std::string& word, size_t maxLength, WordList& list);

// --- ending the program ---

// Ends the program at once with `exitCode` (2: an editor's buffers could not be had;
// 3: the object store's arrays could not be had): nothing more is written or asked.
// Under a hook installed by a test the call returns, and the caller returns too.
void EndProgram(int exitCode);
using ProgramEndHook = std::function<void(int exitCode)>;
ProgramEndHook SetProgramEndHook(ProgramEndHook hook); // returns the previous one

// --- colours ---

// '0'-'9', 'a'-'f', 'A'-'F' give 0-15; any other character gives 0.
int HexDigitValue(char c);
// 0-15 give '0'-'9', 'A'-'F'; any other value gives NUL.
char HexDigitChar(int value);
// The six characters at the start of `text` read as RRGGBB (missing ones count as 0).
ColorRef ParseHtmlColor(std::string_view text);
// The same for a text whose first character (the '#') is skipped.
ColorRef HtmlColorToColorRef(std::string_view text);
// The six upper-case digits RRGGBB of a colour.
std::string ColorRefToHtmlColor(ColorRef color);

} // namespace tavo
