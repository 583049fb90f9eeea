// Fuzzes opening a document as the program does: the file is opened through LoadDocument
// (embedded files extracted, old versions converted), then every page is loaded into an editor
// through the normalising copy and laid out twice, as the page display does, with a
// fixed-advance measurer. What was read must save and read back.
//
// Run with -max_len=48000: the largest seed holds a page near the page-size limit.
#include "FixedAdvanceMeasurer.h"

#include "SilentMessages.h"
#include "document/EditorEngine.h"
#include "document/FrameSet.h"
#include "document/KvxFile.h"
#include "document/Layout.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace tavo;

namespace {

struct LoadedHost : DocumentFileHost {
    bool loaded = false;
    void DocumentLoaded(int32_t, uint8_t, const std::string&) override { loaded = true; }
};
LoadedHost Host;

std::filesystem::path& Base() {
    static std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("tavo-fuzz-" + std::to_string(getpid()));
    return base;
}

EditorEngine& Editor() {
    static test::FixedAdvanceMeasurer measurer(7, 2);
    static EditorEngine* editor = [] {
        auto* e = new EditorEngine();
        e->Measurer = &measurer;
        e->ScrollBoxClientWidth = 600;
        e->ScrollBoxHeight = 400;
        if (!e->AllocateBuffers()) std::abort();
        return e;
    }();
    return *editor;
}

// The page display's load of one page: buffers, normalising copy, two layouts.
void ShowPage(int32_t page) {
    EditorEngine& e = Editor();
    ResetPageBuffers(e, page);
    e.CaretState = TCaretRecord{1, 1, 0, 0};
    NormalizePageText(e);
    if (e.Lines->TextLength < 1 || e.Lines->TextLength > TextBufferSize) std::abort();
    Relayout(e);
    Relayout(e);
    if (e.Lines->LastLine < -1 || e.Lines->LastLine >= MaxLayoutLines) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    test::SilenceMessages();
    SetDocumentFileHost(&Host);
    static FrameSetCodec frameSets; // as the program reads frame trees
    SetFrameTreeCodec(&frameSets);
    if (!ObjectStore.AllocateArrays()) std::abort();
    std::filesystem::create_directories(Base() / "lavoro");
    ProgramSettings.LavoroPath = (Base() / "lavoro").string() + "/";
    Editor();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(Base(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = (Base() / "fuzz.kvx").string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    Host.loaded = false;
    if (LoadDocument(path, 1) == 1) {
        if (!Host.loaded) std::abort();
        for (int32_t p = 0; p < ObjectStore.Count(testoHtml); ++p) ShowPage(p);
        Bytes saved;
        if (BuildDocumentBytes(saved)) {
            ResetDocument();
            if (ReadDocumentBytes(saved, path, {}) != ReadOutcome::Read) std::abort();
        }
    }
    ResetDocument();
    return 0;
}
