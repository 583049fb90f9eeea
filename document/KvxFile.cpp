// Reading and writing the document file.
#include "document/KvxFile.h"

#include "document/CommonServices.h"
#include "document/DocumentHeader.h"
#include "document/EditorEngine.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"
#include "platform/core/FileImage.h"
#include "platform/core/FileReplace.h"
#include "platform/core/InstanceFolders.h"
#include "platform/core/Paths.h"
#include "platform/core/ProfileFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

namespace tavo {

namespace {

namespace fs = std::filesystem;

FrameTreeCodec* Codec = nullptr;
DocumentFileHost* FileHost = nullptr;

DocumentFileHost& Host() {
    static DocumentFileHost none;
    return FileHost ? *FileHost : none;
}

constexpr uint8_t WrittenVersion = TDocumentHeader::CurrentVersion;
constexpr int LastStoredKind = multiMedia; // the file has sections for kinds 0-24

// An embedded file could not be read: the save stops, its message already shown.
class EIncorporazione : public std::runtime_error {
public:
    EIncorporazione() : std::runtime_error("embedding") {}
};

// The file does not hold what its lengths and counts claim.
class EDamaged : public std::runtime_error {
public:
    EDamaged() : std::runtime_error("damaged document") {}
};

// The whole file, mapped where it can be: documents are large.
bool ReadWholeFile(const std::string& path, FileImage& out,
                   FileImage::Reading reading = FileImage::Reading::Mapped) {
    return out.Open(ToLocalPath(path), reading);
}

// ---- writing --------------------------------------------------------------

// Appends the whole file and returns its size. Read, not mapped: the user may
// be saving that file from another program while this document is saved.
int32_t EmbedFile(const std::string& name, Bytes& data) {
    FileImage bytes;
    if (!ReadWholeFile(name, bytes, FileImage::Reading::Copied) ||
        bytes.size() > 0x7FFFFFFF - data.size()) {
        ShowInfo("Errore nell' incorporazione file: " + name + "\r\n" +
                 "Controlla che il file sia presente nella sua\r\n" +
                 "directory, e se necessario cambia l'assegnazione\r\n" +
                 "del file con la finestra \"Gestione oggetti\".");
        throw EIncorporazione();
    }
    AppendRaw(data, bytes.bytes().data(), bytes.size());
    return static_cast<int32_t>(bytes.size());
}

int32_t DataPosition(const Bytes& data) { return static_cast<int32_t>(data.size()); }

void WriteStoredFrameTree(TMultitextRecord& rec, Bytes& data) {
    if (Codec) return Codec->WriteFrameTree(rec, data);
    if (auto* stored = dynamic_cast<StoredFrameTree*>(rec.RootFrame.get())) {
        AppendRaw(data, stored->Tree.data(), stored->Tree.size());
        rec.FrameSpecBytes += static_cast<int32_t>(stored->Tree.size());
    }
}

void SaveStoredFrameSetHtml(TMultitextRecord& rec, Bytes& data) {
    if (Codec) return Codec->SaveFrameSetHtml(rec, data);
    if (auto* stored = dynamic_cast<StoredFrameTree*>(rec.RootFrame.get())) {
        AppendRaw(data, stored->Html.data(), stored->Html.size());
        rec.FramesetHtmlLength += static_cast<int32_t>(stored->Html.size());
    }
}

// Appends the record's variable data and sets the fields that describe it.
// Returns the value the record's CacheState takes in the file (pictures only).
int32_t WriteRecordData(uint8_t kind, ObjectRecord& record, Bytes& data) {
    switch (kind) {
    case testoHtml: {
        auto& r = static_cast<TPageRecord&>(record);
        r.DataOffset = DataPosition(data);
        r.TextLength = static_cast<int32_t>(r.Text.size());
        AppendRaw(data, r.Text.data(), r.Text.size());
        break;
    }
    case zipLink:
    case genLink: {
        auto& r = static_cast<TFileLinkRecord&>(record);
        r.DataOffset = DataPosition(data);
        const bool embeds = r.Status != 5 && !r.Extracted.StoresNothingFor(r.FileName.str());
        r.FileSize = embeds ? EmbedFile(r.SourcePath(), data) : 0;
        break;
    }
    case immagine:
    case mappaClic: {
        auto& r = static_cast<TImageRecord&>(record);
        if (r.Path.empty()) return 0;
        r.DataOffset = DataPosition(data);
        const bool embeds = r.Status != 3 && !r.Extracted.StoresNothingFor(r.Path.str());
        return embeds ? EmbedFile(r.SourcePath(), data) : 0;
    }
    case tabellaHtml: {
        auto& r = static_cast<TTableRecord&>(record);
        r.DataOffset = DataPosition(data);
        if (r.StoresCellColors()) {
            auto& cells = *r.CellColors;
            if (cells.size() > 0x7FFF / 4) cells.resize(0x7FFF / 4);
            r.CellColorsSize = static_cast<int16_t>(cells.size() * 4);
            for (int32_t c : cells) AppendI32(data, c);
        }
        break;
    }
    case mappaFrame: {
        auto& r = static_cast<TMultitextRecord&>(record);
        r.DataOffset = DataPosition(data);
        if (r.Status != 1) {
            // A free frame set keeps its counts as they were: only a stored tree sets them.
            r.FrameSpecBytes = 0;
            WriteStoredFrameTree(r, data);
            r.FramesetHtmlLength = 0;
            r.FramesetHtmlOffset = DataPosition(data);
            SaveStoredFrameSetHtml(r, data);
        }
        break;
    }
    case inputStat:
    case inputDin:
    case multiMedia: {
        auto& r = static_cast<TBlockElementHead&>(record);
        r.DataOffset = DataPosition(data);
        if (r.StoresBlock()) {
            r.BlockSize = static_cast<int32_t>(r.Block->size());
            AppendRaw(data, r.Block->data(), r.Block->size());
        }
        break;
    }
    default: break;
    }
    return 0;
}

// ---- reading --------------------------------------------------------------

struct SectionEntry {
    int64_t offset = 0;
    int64_t size = 0;
    int64_t count = 0;
};

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Gives a mapped file's pages back as the page texts are copied out of it, a few
// megabytes at a time, so that a large document is not held twice while it loads.
class ReadBehind {
public:
    explicit ReadBehind(FileImage* image) : image_(image) {}
    void StartAt(size_t offset) { dropped_ = offset; }
    // The bytes before `end` are copied out.
    void ReadUpTo(size_t end) {
        if (!image_ || end < dropped_ + Step) return;
        image_->DropResident(dropped_, end - dropped_);
        dropped_ = end;
    }

private:
    static constexpr size_t Step = size_t(4) << 20;
    FileImage* image_;
    size_t dropped_ = 0;
};

class DocumentReader {
public:
    // `image`, when given, is the file that `file` shows, given back as it is read.
    DocumentReader(std::span<const uint8_t> file, const std::string& path,
                   const DocumentFolders& folders, FileImage* image = nullptr)
        : file_(file), path_(path), folders_(folders), behind_(image) {}

    ReadOutcome Read();

private:
    void ReadDirectory();
    int32_t ReadObjectRecord(uint8_t kind, int64_t index);
    std::span<const uint8_t> DataRange(int64_t offset, int64_t length) const;
    template <size_t N>
    void ExtractEmbeddedFile(PString<N>& name, int32_t size, int32_t offset, ExtractedCopy& copy);
    template <size_t N> static void MarkNothingStored(const PString<N>& name, ExtractedCopy& copy);
    std::string DistinctName(const std::string& wanted);
    void ReadPages();
    void ReadFileLinks(uint8_t kind);
    void ReadPictures(uint8_t kind);
    void ReadPrograms();
    void ReadTables();
    void ReadMultitexts();
    void ReadBlocks(uint8_t kind);
    void ReadPlain(uint8_t kind);

    std::span<const uint8_t> file_;
    std::string path_;
    DocumentFolders folders_;
    std::string folder_; // extraction folder with its separator; empty: nothing is extracted
    std::set<std::string> usedNames_;
    int version_ = 0;
    std::array<SectionEntry, LastStoredKind + 1> directory_{};
    size_t recordsStart_ = 0;
    size_t recordsLength_ = 0;
    size_t dataStart_ = 0;
    ReadBehind behind_;
};

ReadOutcome DocumentReader::Read() {
    if (file_.size() < TDocumentHeader::Size) throw EDamaged();
    DocHeader.Read(file_.data());
    if (DocHeader.FormatWord != 1) {
        ShowInfo("Formato non riconosciuto, file:" + path_);
        return ReadOutcome::Unrecognised;
    }
    // ResetDocument deletes this folder with all it holds: only ever one inside
    // an absolute work folder.
    std::optional<std::string> folder;
    if (!FileNamePart(path_).empty())
        folder = WorkFolderChild(folders_.WorkFolder, folders_.InstanceId);
    if (folder) {
        // Held for the run, so that a later start knows it is in use; a folder that cannot
        // be had makes each extraction fail with its message.
        ClaimInstanceFolder(*folder);
        ExtractionFolder = *folder;
        folder_ = *folder + "/";
    }
    version_ = DocHeader.Version;
    if (version_ < 8) {
        Host().HideToolBar();
        ShowInfo("Attenzione: file salvato con una versione del programma\ranteriore alla 0.98.\r"
                 "Per l'edit sar\xE0 creata una copia, \"tmp.kvx\".\r"
                 "Occorrer\xE0 riavviare TAVO per caricarla.");
    }
    if (version_ >= 25) {
        ShowInfo("Formato del file pi\xF9 esteso di quanto leggibile\r"
                 "con questa versione del programma.\r"
                 "Cerco di leggere, ma il risultato \xE8 impredicibile.\r"
                 "Utilizza una versione pi\xF9 aggiornata del programma.");
    }
    Host().HeaderRead(DocHeader);
    ReadDirectory();

    ReadPages();
    ReadPlain(internetLink);
    ReadFileLinks(zipLink);
    ReadFileLinks(genLink);
    ReadPlain(keyword);
    ReadPictures(immagine);
    ReadPictures(mappaClic);
    if (version_ >= 7) ReadPrograms();
    if (version_ >= 8) ReadTables();
    if (version_ >= 9) ReadMultitexts();
    ReadPlain(formato);
    if (version_ >= 20) {
        ReadBlocks(inputStat);
        ReadBlocks(inputDin);
        ReadPlain(bottoneCGI);
        ReadPlain(inizioForm);
        ReadBlocks(multiMedia);
    }
    return ReadOutcome::Read;
}

void DocumentReader::ReadDirectory() {
    const size_t entries = static_cast<size_t>(version_) + 1;
    const size_t lengthAt = DirectoryOffset + SectionEntrySize * entries;
    if (file_.size() < lengthAt + 4) throw EDamaged();
    recordsStart_ = lengthAt + 4;
    const int32_t length = GetI32(file_.data(), lengthAt);
    if (length < 0 || static_cast<size_t>(length) > file_.size() - recordsStart_) throw EDamaged();
    recordsLength_ = static_cast<size_t>(length);
    dataStart_ = recordsStart_ + recordsLength_;
    behind_.StartAt(dataStart_);
    for (size_t k = 0; k < entries && k <= static_cast<size_t>(LastStoredKind); ++k) {
        const uint8_t* e = file_.data() + DirectoryOffset + SectionEntrySize * k;
        SectionEntry s{GetI32(e, 0), GetI32(e, 4), GetI32(e, 8)};
        if (!KindHasRecords(static_cast<uint8_t>(k))) s.count = 0; // reserved kinds hold nothing
        if (s.count < 0 || s.count > TObjectStore::MaxRecords) throw EDamaged();
        if (s.count > 0 && (s.size <= 0 || s.offset < 0 ||
                            s.offset + s.size * s.count > static_cast<int64_t>(recordsLength_)))
            throw EDamaged();
        directory_[k] = s;
    }
}

std::span<const uint8_t> DocumentReader::DataRange(int64_t offset, int64_t length) const {
    const int64_t dataSize = static_cast<int64_t>(file_.size() - dataStart_);
    if (offset < 0 || length < 0 || offset > dataSize || length > dataSize - offset)
        throw EDamaged();
    return file_.subspan(dataStart_ + static_cast<size_t>(offset), static_cast<size_t>(length));
}

int32_t DocumentReader::ReadObjectRecord(uint8_t kind, int64_t index) {
    const int32_t slot = AppendObjectSlot(kind);
    ObjectRecord& rec = ObjectStore.Record(kind, slot);
    if (kind == testoHtml) ReleaseObjectData(kind, rec);
    const SectionEntry& s = directory_[kind];
    Bytes buf(rec.ByteSize());
    rec.Write(buf.data()); // what the file's record lacks keeps the defaults
    const size_t n = std::min<size_t>(buf.size(), static_cast<size_t>(s.size));
    std::memcpy(buf.data(), file_.data() + recordsStart_ + s.offset + s.size * index, n);
    rec.Read(buf.data());
    return slot;
}

std::string DocumentReader::DistinctName(const std::string& wanted) {
    const std::string ext = ExtensionPart(wanted);
    const std::string stem = wanted.substr(0, wanted.size() - ext.size());
    std::string name = wanted;
    // A converted copy's name is never an extracted file's: such copies outlive the folder.
    for (int n = 2; usedNames_.count(LowerAscii(name)) || IsConvertedCopyName(name) ||
                    fs::exists(fs::symlink_status(folder_ + name));
         ++n)
        name = stem + "_" + std::to_string(n) + ext;
    usedNames_.insert(LowerAscii(name));
    return name;
}

template <size_t N>
void DocumentReader::MarkNothingStored(const PString<N>& name, ExtractedCopy& copy) {
    copy.Path.clear();
    copy.StoredName = name.str();
    copy.NothingStored = true;
}

template <size_t N>
void DocumentReader::ExtractEmbeddedFile(PString<N>& name, int32_t size, int32_t offset,
                                         ExtractedCopy& copy) {
    if (folder_.empty()) return MarkNothingStored(name, copy);
    std::string base = SafeFileName(name.shown());
    if (base.empty()) base = "file";
    // The record keeps the file's own name, which the next save stores again; only the
    // copy's path, too long for the field in a deep work folder, is held beside it.
    const std::string target = folder_ + DistinctName(base);
    copy.Path = target;
    copy.StoredName = name.str();

    // A size that runs past the end of the file extracts what is there.
    const int64_t dataSize = static_cast<int64_t>(file_.size() - dataStart_);
    int64_t available = 0;
    if (offset >= 0 && offset <= dataSize) available = std::min<int64_t>(size, dataSize - offset);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (out && available > 0)
        out.write(reinterpret_cast<const char*>(file_.data() + dataStart_ + offset), available);
    out.close();
    if (!out || available < size) ShowInfo("Errore nella scorporazione file: " + target);
}

void DocumentReader::ReadPlain(uint8_t kind) {
    for (int64_t i = 0; i < directory_[kind].count; ++i) {
        int32_t slot = ReadObjectRecord(kind, i);
        ObjectRecord& rec = ObjectStore.Record(kind, slot);
        if (kind == bottoneCGI || kind == inizioForm)
            static_cast<TFormElementHead&>(rec).Control.reset();
    }
}

void DocumentReader::ReadPages() {
    for (int64_t i = 0; i < directory_[testoHtml].count; ++i) {
        TPageRecord& p = ObjectStore.Page(ReadObjectRecord(testoHtml, i));
        p.TextLength &= 0xFFFF;
        if (p.TextLength < 1 || static_cast<size_t>(p.TextLength) > MaxPageTextLength)
            throw EDamaged();
        auto text = DataRange(p.DataOffset, p.TextLength);
        p.Text.assign(reinterpret_cast<const char*>(text.data()), text.size());
        p.Text.back() = '\0'; // the markup always ends inside its block
        behind_.ReadUpTo(static_cast<size_t>(text.data() + text.size() - file_.data()));
        if (version_ < 8) {
            p.Multitext = -1;
            if (p.Title.length > 74) p.Title.length = 74;
        }
    }
}

void DocumentReader::ReadFileLinks(uint8_t kind) {
    for (int64_t i = 0; i < directory_[kind].count; ++i) {
        TFileLinkRecord& r = ObjectStore.FileLink(kind, ReadObjectRecord(kind, i));
        if (r.FileSize > 0) ExtractEmbeddedFile(r.FileName, r.FileSize, r.DataOffset, r.Extracted);
        else if (r.Status != 5) MarkNothingStored(r.FileName, r.Extracted);
    }
}

void DocumentReader::ReadPictures(uint8_t kind) {
    for (int64_t i = 0; i < directory_[kind].count; ++i) {
        TImageRecord& r = ObjectStore.Image(kind, ReadObjectRecord(kind, i));
        if (r.CacheState > 0) ExtractEmbeddedFile(r.Path, r.CacheState, r.DataOffset, r.Extracted);
        else if (r.Status != 3 && !r.Path.empty()) MarkNothingStored(r.Path, r.Extracted);
        r.CacheState = -1;
        r.Picture.reset();
    }
}

void DocumentReader::ReadPrograms() {
    for (int64_t i = 0; i < directory_[programma].count; ++i) ReadObjectRecord(programma, i);
    if (ObjectStore.Count(programma) == 0) return;
    ProfileFile ini(ProgIniPath());
    const std::string docName = FileNamePart(path_);
    for (int32_t j = 0; j < ObjectStore.Count(programma); ++j) {
        std::string value = ini.ReadString("Programmi", "p" + std::to_string(j) + docName, "");
        if (!value.empty()) ObjectStore.Program(j).CommandLine.assign(value);
    }
}

void DocumentReader::ReadTables() {
    const bool oldTables = directory_[tabellaHtml].size < 216;
    for (int64_t i = 0; i < directory_[tabellaHtml].count; ++i) {
        TTableRecord& t = ObjectStore.Table(ReadObjectRecord(tabellaHtml, i));
        if (oldTables) {
            t.Status = 1;
            t.StoredCellColorsField = 0;
            t.TableBackground = -1;
            t.ReservedColor211 = 0x00FFFFFF;
            t.Reserved215 = 0;
        }
        if (t.Status > 1 && t.StoredCellColorsField != 0) {
            if (t.CellColorsSize < 0) throw EDamaged();
            auto bytes = DataRange(t.DataOffset, t.CellColorsSize);
            // One value per cell: an array of another size is fitted to the table.
            std::vector<int32_t> cells(static_cast<size_t>(t.Rows) * t.Columns, -1);
            for (size_t c = 0; c < cells.size() && 4 * c + 4 <= bytes.size(); ++c)
                cells[c] = GetI32(bytes.data(), 4 * c);
            t.CellColorsSize = static_cast<int16_t>(cells.size() * 4);
            t.CellColors = std::move(cells);
        }
    }
}

void DocumentReader::ReadMultitexts() {
    for (int64_t i = 0; i < directory_[mappaFrame].count; ++i) {
        TMultitextRecord& m = ObjectStore.Multitext(ReadObjectRecord(mappaFrame, i));
        if (m.Status == 1) continue;
        auto tree = DataRange(m.DataOffset, m.FrameSpecBytes);
        auto html = DataRange(m.FramesetHtmlOffset, m.FramesetHtmlLength);
        if (Codec) {
            try {
                m.RootFrame = Codec->ReadFrameTree(m, tree, html);
            } catch (const std::runtime_error&) {
                throw EDamaged();
            }
        } else {
            auto stored = std::make_shared<StoredFrameTree>();
            stored->Tree.assign(tree.begin(), tree.end());
            stored->Html.assign(html.begin(), html.end());
            m.RootFrame = std::move(stored);
        }
    }
}

void DocumentReader::ReadBlocks(uint8_t kind) {
    for (int64_t i = 0; i < directory_[kind].count; ++i) {
        auto& r =
            static_cast<TBlockElementHead&>(ObjectStore.Record(kind, ReadObjectRecord(kind, i)));
        r.Control.reset();
        if (kind == inputDin) static_cast<TDynamicFieldRecord&>(r).Memory184 = 0;
        if (r.Subtype != 0 && r.BlockSize > 0) {
            auto block = DataRange(r.DataOffset, r.BlockSize);
            r.Block = std::string(reinterpret_cast<const char*>(block.data()), block.size());
        }
    }
}

} // namespace

FrameTreeCodec* SetFrameTreeCodec(FrameTreeCodec* codec) {
    FrameTreeCodec* old = Codec;
    Codec = codec;
    return old;
}

DocumentFileHost* SetDocumentFileHost(DocumentFileHost* host) {
    DocumentFileHost* old = FileHost;
    FileHost = host;
    return old;
}

DocumentFolders CurrentDocumentFolders() { return {ProgramSettings.LavoroPath, InstanceHexId()}; }

std::string EnsureExtractionFolder() {
    std::string folder = ExtractionFolder;
    if (folder.empty()) {
        const DocumentFolders folders = CurrentDocumentFolders();
        // The same folder a read would extract into, and as guarded: only ever one
        // inside an absolute work folder, since emptying the document deletes it.
        const auto child = WorkFolderChild(folders.WorkFolder, folders.InstanceId);
        if (!child) return {};
        folder = *child;
    }
    if (!ClaimInstanceFolder(folder)) return {};
    ExtractionFolder = folder;
    return folder;
}

namespace {

// A document file in three parts, so that a save writes them without joining them.
struct DocumentParts {
    Bytes head; // header, directory and the records area's length
    Bytes records;
    Bytes data;
};

bool BuildDocumentParts(DocumentParts& parts) {
    TDocumentHeader header = DocHeader;
    header.Version = WrittenVersion;
    header.FormatWord = 1;
    header.SaveCounter = DocHeader.SaveCounter + 1;

    Bytes directory, records, data;
    size_t textBytes = 0;
    for (int32_t i = 0; i < ObjectStore.Count(testoHtml); ++i)
        textBytes += ObjectStore.Page(i).Text.size();
    data.reserve(textBytes);
    try {
        for (int k = 0; k <= LastStoredKind; ++k) {
            const uint8_t kind = static_cast<uint8_t>(k);
            const size_t size = RecordSizeOfKind(kind);
            const uint16_t count = ObjectStore.Count(kind);
            AppendI32(directory, static_cast<int32_t>(records.size()));
            AppendI32(directory, static_cast<int32_t>(size));
            AppendI32(directory, count);
            records.reserve(records.size() + size * count);
            for (int32_t i = 0; i < count; ++i) {
                ObjectRecord& rec = ObjectStore.Record(kind, i);
                const int32_t storedSize = WriteRecordData(kind, rec, data);
                const size_t at = records.size();
                records.resize(at + size);
                rec.Write(records.data() + at);
                // A picture's CacheState holds its stored size only in the file.
                if (kind == immagine || kind == mappaClic)
                    PutI32(records.data() + at, 174, storedSize);
            }
        }
    } catch (const EIncorporazione&) {
        return false;
    }
    parts.head.assign(TDocumentHeader::Size, 0);
    header.Write(parts.head.data());
    AppendRaw(parts.head, directory.data(), directory.size());
    AppendI32(parts.head, static_cast<int32_t>(records.size()));
    parts.records = std::move(records);
    parts.data = std::move(data);
    return true;
}

ReplaceOutcome WriteFileReplacing(const std::string& path, const DocumentParts& parts) {
    const std::span<const uint8_t> pieces[] = {parts.head, parts.records, parts.data};
    return ReplaceFileWhole(ToLocalPath(path), pieces);
}

} // namespace

bool BuildDocumentBytes(Bytes& out) {
    DocumentParts parts;
    if (!BuildDocumentParts(parts)) return false;
    out.clear();
    out.reserve(parts.head.size() + parts.records.size() + parts.data.size());
    for (const Bytes* b : {&parts.head, &parts.records, &parts.data})
        AppendRaw(out, b->data(), b->size());
    return true;
}

namespace {

ReadOutcome ReadDocument(std::span<const uint8_t> file, const std::string& path,
                         const DocumentFolders& folders, FileImage* image) {
    try {
        return DocumentReader(file, path, folders, image).Read();
    } catch (const EDamaged&) {
    } catch (const ECreazioneTab&) {
    } catch (const std::out_of_range&) {}
    ShowInfo("Errore nella lettura file:" + path);
    return ReadOutcome::Damaged;
}

} // namespace

ReadOutcome ReadDocumentBytes(std::span<const uint8_t> file, const std::string& path,
                              const DocumentFolders& folders) {
    return ReadDocument(file, path, folders, nullptr);
}

bool SaveDocument(const std::string& path) {
    const std::string fileName = FileNamePart(path);
    PaintEnabled = 0;
    Host().SaveStarted(fileName);
    Host().StoreAllPages();
    DocumentParts parts;
    bool ok = BuildDocumentParts(parts);
    if (ok && WriteFileReplacing(path, parts) != ReplaceOutcome::Written) {
        ShowInfo("Errore nella scrittura file");
        ok = false;
    }
    if (ok) {
        DocHeader.Version = WrittenVersion;
        DocHeader.FormatWord = 1;
        ++DocHeader.SaveCounter;
        Host().DocumentSaved(fileName);
    }
    PaintEnabled = 1;
    Host().SaveEnded();
    return ok;
}

uint8_t LoadDocument(const std::string& path, uint8_t pushHistory) {
    Host().LoadStarted();
    ResetDocument();
    PaintEnabled = 0;
    bool loaded = false;
    if (!path.empty()) {
        Host().DocumentPathChanged(path);
        FileImage file;
        if (!ReadWholeFile(path, file)) {
            ShowInfo("Errore nella lettura file:" + path);
        } else if (ReadDocument(file.bytes(), path, CurrentDocumentFolders(), &file) ==
                   ReadOutcome::Read) {
            if (DocHeader.Version < 8) {
                // The program ends so that the next start opens the converted
                // copy: only once that copy is really written. Otherwise the
                // writing error has been shown and the old file stays as it was.
                // In this instance's own folder, so that two programs converting at once
                // never write one copy.
                const std::string copy = ExtractionFolder.empty()
                                             ? JoinPath(ProgramSettings.LavoroPath, "tmp.kvx")
                                             : ConvertedCopyPath(ExtractionFolder);
                if (SaveDocument(copy)) {
                    Host().DocumentConverted(copy);
                    return 0;
                }
            } else {
                Host().DocumentLoaded(DocHeader.CoverPage, pushHistory, FileNamePart(path));
                loaded = true;
            }
        }
    }
    if (!loaded) {
        ResetDocument();
        Host().LoadFailed();
    }
    PaintEnabled = 1;
    Host().LoadEnded(DocHeader.ReadOnly != 0);
    return loaded ? 1 : 0;
}

} // namespace tavo
