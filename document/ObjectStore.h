// The program-wide object store: per kind a list of records that never move.
#pragma once

#include "document/ObjectRef.h"
#include "document/Records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavo {

struct TDocumentHeader;

// "Non c'è sufficiente memoria:\r\nchiudi qualche applicazione e\r\nriprova"
extern const char* const OutOfMemoryMessage;

// A record could not be made: no memory, a kind without records, or a full kind.
class ECreazioneTab : public std::runtime_error {
public:
    ECreazioneTab();
};

class TObjectStore {
public:
    static constexpr int MaxRecords = 16321;

    // Gives every kind with records (0-9, 19-25) an empty list that can grow to
    // MaxRecords slots, and a count of 0. False when the memory cannot be had.
    bool AllocateArrays();
    // Frees the records and the arrays.
    void FreeArrays();
    bool HasArrays() const { return hasArrays_; }

    // Records of the kind, used and free; indices run 0 .. Count-1.
    uint16_t Count(uint8_t kind) const { return kind < ObjectKindCount ? entries_[kind].count : 0; }
    bool Has(uint8_t kind, int32_t index) const { return index >= 0 && index < Count(kind); }

    // The record of an index; throws std::out_of_range for one that does not exist.
    ObjectRecord& Record(uint8_t kind, int32_t index);
    const ObjectRecord& Record(uint8_t kind, int32_t index) const;
    // nullptr for an index that does not exist.
    ObjectRecord* Find(uint8_t kind, int32_t index);

    TPageRecord& Page(int32_t i) { return As<TPageRecord>(testoHtml, i); }
    TUrlRecord& Url(int32_t i) { return As<TUrlRecord>(internetLink, i); }
    TFileLinkRecord& ZipLink(int32_t i) { return As<TFileLinkRecord>(zipLink, i); }
    TFileLinkRecord& GenLink(int32_t i) { return As<TFileLinkRecord>(genLink, i); }
    TFileLinkRecord& FileLink(uint8_t kind, int32_t i); // kind 2 or 3
    TKeywordRecord& Keyword(int32_t i) { return As<TKeywordRecord>(keyword, i); }
    TImageRecord& Image(int32_t i) { return As<TImageRecord>(immagine, i); }
    TImageRecord& Image(uint8_t kind, int32_t i); // kind 5 or 6: the picture part
    TImageMapRecord& ImageMap(int32_t i) { return As<TImageMapRecord>(mappaClic, i); }
    TProgramRecord& Program(int32_t i) { return As<TProgramRecord>(programma, i); }
    TTableRecord& Table(int32_t i) { return As<TTableRecord>(tabellaHtml, i); }
    TMultitextRecord& Multitext(int32_t i) { return As<TMultitextRecord>(mappaFrame, i); }
    TTextFormatRecord& TextFormat(int32_t i) { return As<TTextFormatRecord>(formato, i); }
    TFormFieldRecord& FormField(int32_t i) { return As<TFormFieldRecord>(inputStat, i); }
    TDynamicFieldRecord& DynamicField(int32_t i) { return As<TDynamicFieldRecord>(inputDin, i); }
    TFormButtonRecord& FormButton(int32_t i) { return As<TFormButtonRecord>(bottoneCGI, i); }
    TFormStartRecord& FormStart(int32_t i) { return As<TFormStartRecord>(inizioForm, i); }
    TMultimediaRecord& Multimedia(int32_t i) { return As<TMultimediaRecord>(multiMedia, i); }

private:
    friend int32_t TakeSlot(uint8_t kind, bool append);
    friend void ResetDocument();

    template <class T> T& As(uint8_t kind, int32_t i) { return static_cast<T&>(Record(kind, i)); }

    // The slots grow as records are added: a document uses a few hundred of the
    // MaxRecords each kind may hold.
    struct Entry {
        std::vector<std::unique_ptr<ObjectRecord>> records;
        uint16_t count = 0;
    };
    std::array<Entry, ObjectKindCount> entries_{};
    bool hasArrays_ = false;
};

extern TObjectStore ObjectStore;

// Whether a kind has records (0-9, 19-24; 25 marks the end and has none).
bool KindHasRecords(uint8_t kind);
// The Status value of a free record of the kind.
uint8_t FreeMarkOfKind(uint8_t kind);

// A record of `kind` for the caller to fill: the first free one, else a new one.
// Kind 26 asks for a page that the RTF import fills later. Throws ECreazioneTab.
int32_t AllocObjectSlot(uint8_t kind);
// Whether a page still holds the text it was made with: the default text of a new
// page, or the placeholder of a page that the RTF import will fill.
bool HoldsUnwrittenText(const TPageRecord& page);
// Always a new record at the end of the kind's list. Throws ECreazioneTab.
int32_t AppendObjectSlot(uint8_t kind);
// A new record with the kind's defaults, in no list. Throws ECreazioneTab.
std::unique_ptr<ObjectRecord> CreateObjectRecord(uint8_t kind);
// Back to the free defaults of the kind, after releasing what the record holds.
// `index` is its place in the store (-1 for a record outside it).
void ResetObjectRecord(uint8_t kind, ObjectRecord& record, int32_t index);
// Frees a page's text and a picture's bitmap, and nothing else.
void ReleaseObjectData(uint8_t kind, ObjectRecord& record);

// What the window does when the document is emptied. The application
// registers one; without it those steps are skipped.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    // The page view is destroyed; the active editors and the search and
    // replacement texts are cleared (the reset then sets the next editor id to 0).
    virtual void ReleasePageView() = 0;
    // The header has its defaults: the editor takes its face names from it
    // (the reset then switches painting off).
    virtual void DocumentHeaderReset(const TDocumentHeader& header) = 0;
    // The tool bar's list of text formats is emptied.
    virtual void ClearFormatList() = 0;
};
DocumentHost* SetDocumentHost(DocumentHost* host); // returns the previous one

// The folder the open document's embedded files were extracted into; empty
// when none. ResetDocument deletes it.
extern std::string ExtractionFolder;

// Empties the store, the document header and the search and its replacement.
void ResetDocument();
// Counts the documents opened in this run: ResetDocument moves it on, so object indexes
// kept from before (the clipboard's) can tell that they belong to another document.
extern uint32_t DocumentGeneration;

// Test seam: the hook is asked before each allocation and makes it fail by
// returning true.
enum class StoreAllocation { Arrays, Record };
using AllocationFailureHook = std::function<bool(StoreAllocation)>;
void SetAllocationFailureHook(AllocationFailureHook hook);

} // namespace tavo
