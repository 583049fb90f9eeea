// A save killed at a random moment, a hundred times: each time the document file is the old
// one or the new one, whole, and the next save leaves no temporary file behind.
// TAVO_SAVE_KILLS=n runs n kills instead (for a longer run by hand).
#include "document/KvxFile.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

namespace tavo {
namespace {

namespace fs = std::filesystem;

Bytes FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

size_t TempFilesIn(const fs::path& folder) {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder)) n += e.path().extension() == ".tmp";
    return n;
}

TEST(SaveKilledAtRandom, LeavesTheOldFileOrTheNewOneWholeAndTheNextSaveCleansUp) {
    int kills = 100;
    if (const char* n = std::getenv("TAVO_SAVE_KILLS")) kills = std::max(1, std::atoi(n));
    test::TempDir dir;
    const TProgramSettings saved = ProgramSettings;
    ProgramSettings.LavoroPath = (dir / "lavoro").string() + "/";
    ASSERT_TRUE(ObjectStore.AllocateArrays());
    ResetDocument();

    // A few megabytes, so that a save takes long enough to be killed in any of its steps.
    std::mt19937 rng(std::random_device{}());
    std::string big(1 << 20, '\0');
    for (char& c : big) c = static_cast<char>(rng());
    std::ofstream(dir / "grande.bin", std::ios::binary) << big;
    TPageRecord& page = ObjectStore.Page(AllocObjectSlot(testoHtml));
    page.Status = 0;
    int32_t g = AllocObjectSlot(genLink);
    ObjectStore.GenLink(g).Status = 0;
    ObjectStore.GenLink(g).FileName.assign((dir / "grande.bin").string());
    const fs::path path = dir / "documento.kvx";
    auto version = [&](int i) {
        page.SetStoredText("versione " + std::to_string(i) + std::string(2, '\0'));
        Bytes bytes;
        EXPECT_TRUE(BuildDocumentBytes(bytes));
        return bytes;
    };

    version(-1);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(SaveDocument(path.string()));
    const auto once = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
    std::uniform_int_distribution<long> delay(0, std::max<long>(once * 3 / 2, 100));

    int keptOld = 0, tookNew = 0, leftTemps = 0;
    for (int i = 0; i < kills; ++i) {
        const Bytes old = FileBytes(path);
        const Bytes expected = version(i);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) ::_exit(SaveDocument(path.string()) ? 0 : 1);
        ::usleep(static_cast<useconds_t>(delay(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const Bytes now = FileBytes(path);
        ASSERT_TRUE(now == old || now == expected)
            << "kill " << i << ": " << now.size() << " bytes, neither file whole";
        if (WIFEXITED(status)) {
            ASSERT_EQ(now, expected) << "kill " << i << ": finished";
        }
        (now == old ? keptOld : tookNew)++;
        leftTemps += TempFilesIn(dir.path()) > 0;
    }
    std::cout << kills << " kills: old file kept " << keptOld << ", new file whole " << tookNew
              << ", temporary files left behind " << leftTemps << " times\n";

    version(kills);
    ASSERT_TRUE(SaveDocument(path.string()));
    EXPECT_EQ(TempFilesIn(dir.path()), 0u);
    ResetDocument();
    ProgramSettings = saved;
}

} // namespace
} // namespace tavo
