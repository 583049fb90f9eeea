// The object store: slot allocation and the reset of records.
#include "document/ObjectStore.h"

#include "document/ImageCache.h"

#include <filesystem>
#include <new>

namespace tavo {

const char* const OutOfMemoryMessage =
    "Non c'\xE8 sufficiente memoria:\r\nchiudi qualche applicazione e\r\nriprova";

ECreazioneTab::ECreazioneTab() : std::runtime_error(OutOfMemoryMessage) {}

TObjectStore ObjectStore;
std::string ExtractionFolder;

namespace {

AllocationFailureHook FailureHook;

bool AllocationFails(StoreAllocation what) { return FailureHook && FailureHook(what); }

// The text of a page that the RTF import will replace.
const char RtfPlaceholder[] =
    "\n[<I>Pagina vuota</I> - Sar\xE0 sostituita proseguendo con l'importazione RTF dei files "
    "collegati all'ipertesto che si sta importando. \nNon modificare.]<BR>";

std::string StoredForm(std::string_view chars) {
    std::string s(chars);
    s.push_back('\0');
    s.push_back('\0');
    return s;
}

std::unique_ptr<ObjectRecord> NewRecordOfKind(uint8_t kind) {
    switch (kind) {
    case testoHtml: return std::make_unique<TPageRecord>();
    case internetLink: return std::make_unique<TUrlRecord>();
    case zipLink:
    case genLink: return std::make_unique<TFileLinkRecord>();
    case keyword: return std::make_unique<TKeywordRecord>();
    case immagine: return std::make_unique<TImageRecord>();
    case mappaClic: return std::make_unique<TImageMapRecord>();
    case programma: return std::make_unique<TProgramRecord>();
    case tabellaHtml: return std::make_unique<TTableRecord>();
    case mappaFrame: return std::make_unique<TMultitextRecord>();
    case formato: return std::make_unique<TTextFormatRecord>();
    case inputStat: return std::make_unique<TFormFieldRecord>();
    case inputDin: return std::make_unique<TDynamicFieldRecord>();
    case bottoneCGI: return std::make_unique<TFormButtonRecord>();
    case inizioForm: return std::make_unique<TFormStartRecord>();
    case multiMedia: return std::make_unique<TMultimediaRecord>();
    default: return nullptr;
    }
}

// Resets the table and form records whose tags stand in a page's text.
void ResetObjectsOfText(const std::string& text) {
    for (size_t pos = text.find("<$"); pos != std::string::npos; pos = text.find("<$", pos + 2)) {
        if (pos + 10 > text.size()) break;
        if (text.find('\0', pos) < pos + 10) break; // the tag runs past the markup's end
        int32_t index = 0;
        uint8_t kind = 0;
        DecodeObjectRef(text.data() + pos + 1, index, kind);
        switch (kind) {
        case tabellaHtml:
        case inputStat:
        case inputDin:
        case bottoneCGI:
        case inizioForm:
            if (ObjectStore.Has(kind, index))
                ResetObjectRecord(kind, ObjectStore.Record(kind, index), index);
            break;
        default: break;
        }
    }
}

} // namespace

// ---- the store ------------------------------------------------------------

bool KindHasRecords(uint8_t kind) {
    return kind <= mappaFrame || (kind >= formato && kind <= multiMedia);
}

uint8_t FreeMarkOfKind(uint8_t kind) {
    switch (kind) {
    case testoHtml:
    case testoHtmlRtf: return FreePage;
    case immagine:
    case mappaClic: return FreePicture;
    case internetLink:
    case zipLink:
    case genLink: return FreeLink;
    case programma: return FreeProgram;
    case mappaFrame: return FreeFrameSet;
    default: return FreeRecord;
    }
}

bool TObjectStore::AllocateArrays() {
    if (hasArrays_) return true;
    try {
        if (AllocationFails(StoreAllocation::Arrays)) throw std::bad_alloc();
        for (Entry& e : entries_) {
            e.records.clear();
            e.count = 0;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    hasArrays_ = true;
    return true;
}

void TObjectStore::FreeArrays() {
    for (auto& e : entries_) {
        std::vector<std::unique_ptr<ObjectRecord>>().swap(e.records);
        e.count = 0;
    }
    hasArrays_ = false;
}

ObjectRecord& TObjectStore::Record(uint8_t kind, int32_t index) {
    if (!Has(kind, index)) throw std::out_of_range("object index");
    return *entries_[kind].records[index];
}

const ObjectRecord& TObjectStore::Record(uint8_t kind, int32_t index) const {
    if (!Has(kind, index)) throw std::out_of_range("object index");
    return *entries_[kind].records[index];
}

ObjectRecord* TObjectStore::Find(uint8_t kind, int32_t index) {
    return Has(kind, index) ? entries_[kind].records[index].get() : nullptr;
}

TFileLinkRecord& TObjectStore::FileLink(uint8_t kind, int32_t i) {
    if (kind != zipLink && kind != genLink) throw std::out_of_range("object kind");
    return As<TFileLinkRecord>(kind, i);
}

TImageRecord& TObjectStore::Image(uint8_t kind, int32_t i) {
    if (kind != immagine && kind != mappaClic) throw std::out_of_range("object kind");
    return As<TImageRecord>(kind, i);
}

// ---- slots and records ----------------------------------------------------

std::unique_ptr<ObjectRecord> CreateObjectRecord(uint8_t kind) {
    if (kind == testoHtmlRtf) kind = testoHtml;
    if (!KindHasRecords(kind)) throw ECreazioneTab();
    try {
        if (AllocationFails(StoreAllocation::Record)) throw std::bad_alloc();
        auto rec = NewRecordOfKind(kind);
        ResetObjectRecord(kind, *rec, -1);
        return rec;
    } catch (const std::bad_alloc&) {
        throw ECreazioneTab();
    }
}

int32_t TakeSlot(uint8_t kind, bool append) {
    const bool rtfPage = kind == testoHtmlRtf;
    const uint8_t listKind = rtfPage ? static_cast<uint8_t>(testoHtml) : kind;
    if (!KindHasRecords(listKind) || !ObjectStore.hasArrays_) throw ECreazioneTab();
    auto& entry = ObjectStore.entries_[listKind];
    int32_t candidate = entry.count;
    if (!append && listKind != keyword) {
        const uint8_t freeMark = FreeMarkOfKind(kind);
        for (int32_t i = 0; i < entry.count; ++i) {
            if (entry.records[i]->StatusByte() == freeMark) {
                candidate = i;
                break;
            }
        }
    }
    if (candidate == entry.count) {
        if (entry.count >= TObjectStore::MaxRecords) throw ECreazioneTab();
        auto rec = CreateObjectRecord(listKind);
        if (rtfPage) {
            try {
                static_cast<TPageRecord&>(*rec).SetStoredText(StoredForm(RtfPlaceholder));
            } catch (const std::bad_alloc&) {
                throw ECreazioneTab();
            }
        }
        try {
            entry.records.push_back(std::move(rec));
        } catch (const std::bad_alloc&) {
            throw ECreazioneTab();
        }
        entry.count = static_cast<uint16_t>(candidate + 1);
    }
    return candidate;
}

int32_t AllocObjectSlot(uint8_t kind) { return TakeSlot(kind, false); }

bool HoldsUnwrittenText(const TPageRecord& page) {
    const std::string_view markup = page.Markup();
    return markup == "\n<BR>" || markup == RtfPlaceholder;
}
int32_t AppendObjectSlot(uint8_t kind) { return TakeSlot(kind, true); }

void ResetObjectRecord(uint8_t kind, ObjectRecord& record, int32_t index) {
    try {
        if (kind == testoHtml || kind == testoHtmlRtf) {
            auto& page = static_cast<TPageRecord&>(record);
            if (!page.Text.empty()) {
                std::string old;
                old.swap(page.Text);
                ResetObjectsOfText(old);
            }
        } else if (kind == immagine || kind == mappaClic) {
            if (index >= 0 && ObjectStore.Find(kind, index) == &record) EvictImage(kind, index);
        }
        record.Reset();
    } catch (const std::bad_alloc&) {
        // Out of memory inside a reset: the record stays partly reset.
    }
}

void ReleaseObjectData(uint8_t kind, ObjectRecord& record) {
    if (kind == testoHtml || kind == testoHtmlRtf) {
        std::string().swap(static_cast<TPageRecord&>(record).Text);
    } else if (kind == immagine || kind == mappaClic) {
        static_cast<TImageRecord&>(record).Picture.reset();
    }
}

void SetAllocationFailureHook(AllocationFailureHook hook) { FailureHook = std::move(hook); }

} // namespace tavo
