// Fuzzes the document reader with whole files; what it reads must save and read back.
#include "document/KvxFile.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace tavo;

namespace {

struct SilentSink : MessageSink {
    int Show(MessageKind, const std::string&, const std::string&, bool) override { return IDNO; }
};

DocumentFolders& Folders() {
    static DocumentFolders folders = [] {
        auto base =
            std::filesystem::temp_directory_path() / ("tavo-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(base);
        return DocumentFolders{base.string() + "/", "00000001"};
    }();
    return folders;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static SilentSink sink;
    SetMessageSink(&sink);
    if (!ObjectStore.AllocateArrays()) std::abort();
    Folders();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(Folders().WorkFolder), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetDocument();
    if (ReadDocumentBytes({data, size}, "fuzz.kvx", Folders()) == ReadOutcome::Read) {
        Bytes saved;
        if (BuildDocumentBytes(saved)) {
            ResetDocument();
            if (ReadDocumentBytes(saved, "fuzz.kvx", Folders()) != ReadOutcome::Read) std::abort();
        }
    }
    ResetDocument();
    return 0;
}
