// The document file: the whole hypertext in one file, read and written byte for byte.
//
// The readers and writers work on byte buffers; SaveDocument and LoadDocument
// are the path-taking routines the program calls, with the window's share of
// the work left to a DocumentFileHost.
#pragma once

#include "document/Bytes.h"
#include "document/ObjectHandles.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace tavo {

struct TMultitextRecord;
struct TDocumentHeader;

// Offsets of the file's parts.
constexpr size_t DirectoryOffset = 1978; // after the header
constexpr size_t SectionEntrySize = 12;
constexpr size_t MaxPageTextLength = 32641; // a page's text with its NUL

// A frame tree as stored: the frame records and the frame-set HTML, kept as
// read so that a document round-trips before anything interprets them.
class StoredFrameTree : public FrameTree {
public:
    Bytes Tree; // FrameSpecBytes bytes at DataOffset
    Bytes Html; // FramesetHtmlLength bytes at FramesetHtmlOffset
};

// Reads and writes the kind-9 data blocks. Without one registered the bytes
// are kept as read (StoredFrameTree).
class FrameTreeCodec {
public:
    virtual ~FrameTreeCodec() = default;
    // Rebuilds the tree of a frame set in use from its stored frame records and
    // HTML. Throws std::runtime_error when they cannot be a tree.
    virtual std::shared_ptr<FrameTree> ReadFrameTree(TMultitextRecord& rec,
                                                     std::span<const uint8_t> tree,
                                                     std::span<const uint8_t> html) = 0;
    // Appends the frame records and adds their bytes to FrameSpecBytes (0 on entry).
    virtual void WriteFrameTree(TMultitextRecord& rec, Bytes& data) = 0;
    // Appends the frame-set HTML and adds its bytes to FramesetHtmlLength (0 on entry).
    virtual void SaveFrameSetHtml(TMultitextRecord& rec, Bytes& data) = 0;
};
FrameTreeCodec* SetFrameTreeCodec(FrameTreeCodec* codec); // returns the previous one

// The window's part of saving and loading. Every step has a default that does nothing.
class DocumentFileHost {
public:
    virtual ~DocumentFileHost() = default;
    // Save (painting is off until it ends): hour-glass, caption ProgramName + "|" + file name.
    virtual void SaveStarted(const std::string& /*fileName*/) {}
    // Save: the shown editors' texts are stored into their page records.
    virtual void StoreAllPages() {}
    // Save succeeded: DocumentModified cleared, caption ProgramName + "-" + file name.
    virtual void DocumentSaved(const std::string& /*fileName*/) {}
    // Save ended, either way: default cursor.
    virtual void SaveEnded() {}

    // Load: the page area hidden (before the document is emptied; painting is off until the load
    // ends).
    virtual void LoadStarted() {}
    // Load: the path became the document path.
    virtual void DocumentPathChanged(const std::string& /*path*/) {}
    // Load of an old document: the tool bar window is hidden.
    virtual void HideToolBar() {}
    // Load: the header is read; the editor takes its face names from it.
    virtual void HeaderRead(const TDocumentHeader& /*header*/) {}
    // Load succeeded: the mode switch, the cover page shown with
    // ShowPage(cover, pushHistory, 0, 0), caption ProgramName + "-" + file name.
    virtual void DocumentLoaded(int32_t /*coverPage*/, uint8_t /*pushHistory*/,
                                const std::string& /*fileName*/) {}
    // An old document was converted into `copyPath`: it becomes the document
    // path, the settings are written and the main window closes.
    virtual void DocumentConverted(const std::string& /*copyPath*/) {}
    // Load failed: a new empty hypertext (Nuovo1Click).
    virtual void LoadFailed() {}
    // Load ended (not after a conversion): page area shown,
    // editor mode unless the document is read-only, the format list refilled.
    virtual void LoadEnded(bool /*readOnly*/) {}
};
DocumentFileHost* SetDocumentFileHost(DocumentFileHost* host); // returns the previous one

// Where a document's embedded files are extracted: WorkFolder + InstanceId.
struct DocumentFolders {
    std::string WorkFolder; // LavoroPath, ending with a separator
    std::string InstanceId; // InstanceHexId
};
// LavoroPath and this instance's id.
DocumentFolders CurrentDocumentFolders();
// The open document's extraction folder (ExtractionFolder), made and held for this run
// when it is not there yet, so that a file made for a hypertext never saved has a home
// that emptying the document removes. Empty when the work folder cannot hold it.
std::string EnsureExtractionFolder();

// The open hypertext (DocHeader and the object store) as the bytes of a
// document file. The header's version and format word are set and its save
// counter incremented in the bytes; DocHeader takes them only when the caller
// commits. False after the embedding message, when an embedded file cannot be read.
bool BuildDocumentBytes(Bytes& out);

enum class ReadOutcome { Read, Unrecognised, Damaged };

// Reads a document file's bytes into the emptied store and DocHeader, extracting
// its embedded files under `folders` (nothing extracted when WorkFolder is
// empty or not an absolute path). `path` names the document in messages and in prog.ini. Shows the
// messages of a read; on Unrecognised or Damaged the store holds what was read
// so far and the caller empties it.
ReadOutcome ReadDocumentBytes(std::span<const uint8_t> file, const std::string& path,
                              const DocumentFolders& folders);

// Writes the open hypertext to `path` through a temporary file beside it that
// replaces `path` only when complete and on disk (ReplaceFileWhole: through links,
// keeping the file's mode, refusing a read-only document). True on success.
bool SaveDocument(const std::string& path);

// Empties the document and reads `path`. 1 on success; 0 after a failure (a new
// empty hypertext follows) and after the conversion of an old document (which
// closes the program).
uint8_t LoadDocument(const std::string& path, uint8_t pushHistory);

} // namespace tavo
