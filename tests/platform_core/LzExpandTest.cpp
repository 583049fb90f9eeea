// The SZDD expander against files made by mscompress and expanded by msexpand, damaged
// files, files without the signature, and the temporary file of an expansion into a file.
#include "platform/core/LzExpand.h"

#include "Loopback.h"
#include "TempDir.h"
#include "Tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace tavo {
namespace {

using namespace tavo::test;
namespace fs = std::filesystem;

// The stream is closed when the statement ends, so a tool started next finds the whole file. An
// existing file is replaced.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Only a view: the string must outlive it. A temporary passed here lasts until the end of the full
// expression, long enough for a call that takes the span but not for a span kept in a variable.
std::span<const uint8_t> Span(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Words drawn from a small vocabulary: long stretches of back-references at every distance.
std::string Words(size_t size, unsigned seed) {
    // The generator's raw output is used, with a fixed seed, so the text is the same in each run
    // and with each standard library.
    static const char* words[] = {"ipertesto ", "pagina ", "collegamento ", "immagine\r\n",
                                  "tabella ",   "\xE8 ",   "modulo ",       "disco "};
    std::mt19937 rng(seed);
    std::string out;
    while (out.size() < size) out += words[rng() % 8];
    // Cuts the last word so that the length is exact.
    out.resize(size);
    return out;
}

// Random bytes hardly ever repeat a stretch, so the compressor has to store nearly all of them as
// literals, the opposite of Words.
std::string Noise(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>(rng());
    return out;
}

// Compresses `original` with mscompress; the file it wrote.
fs::path Compress(const TempDir& dir, const std::string& name, const std::string& original) {
    // The compressed file stands beside the plain one with an underscore added: "words.txt" gives
    // "words.txt_". A failing tool is reported with EXPECT because ASSERT can't be used in a
    // function that returns a value.
    fs::path plain = dir / name;
    WriteBytes(plain, original);
    EXPECT_EQ(RunTool({"mscompress", plain.string()}), 0) << name;
    return fs::path(plain.string() + "_");
}

std::string Msexpand(const TempDir& dir, const fs::path& compressed) {
    fs::path out = dir / (compressed.filename().string() + ".msexpand");
    EXPECT_EQ(RunTool({"msexpand"}, compressed.string(), out.string()), 0);
    return FileBytes(out);
}

// Each result is held against the original and against what msexpand makes of the same file. The
// run of 5000 equal letters needs references that overlap their own output, and the leading blanks
// can refer to the window as it is before any output, filled with blanks. The 700 KB of words go
// round the 4096-byte window many times.
TEST(LzExpand, FilesOfMscompressExpandAsMsexpandExpandsThem) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string original;
    } cases[] = {
        {"literals.bin", Noise(300, 1)},
        {"references.txt", "hello hello hello world\nhello world hello\n"},
        {"overlapping.txt", std::string(5000, 'a') + "b"},
        {"leading_blanks.txt", std::string(100, ' ') + "x" + std::string(40, ' ')},
        {"words.txt", Words(700 * 1024, 2)},
        {"mixed.bin", Words(20000, 3) + Noise(5000, 4) + Words(20000, 3)},
    };
    for (const Case& c : cases) {
        fs::path compressed = Compress(dir, c.name, c.original);
        std::string ours;
        ASSERT_EQ(ExpandLzBytes(Span(FileBytes(compressed)), ours), LzResult::Done) << c.name;
        // Compared inside EXPECT_TRUE so that a failure prints the name and the length, not
        // hundreds of kilobytes of text.
        EXPECT_TRUE(ours == c.original) << c.name << ": " << ours.size() << " bytes";
        EXPECT_TRUE(ours == Msexpand(dir, compressed)) << c.name;
    }
}

TEST(LzExpand, TheNameInTheHeaderDoesNotMatter) {
    // A compressor of the other kind replaces the last letter of the name and keeps it in
    // the header: "notes.txt" becomes "notes.tx_" with 't' stored.
    TempDir dir;
    std::string original = Words(3000, 5);
    std::string bytes = FileBytes(Compress(dir, "notes.txt", original));
    // The header has eight bytes of signature, the mode at 8, the letter at 9 and the length from
    // 10 on, lowest byte first. Only the letter changes here, so the expansion must stay the same.
    bytes[9] = 't';
    fs::path renamed = dir / "notes.tx_";
    WriteBytes(renamed, bytes);
    std::string ours;
    ASSERT_EQ(ExpandLzBytes(Span(bytes), ours), LzResult::Done);
    EXPECT_TRUE(ours == original);
    EXPECT_TRUE(ours == Msexpand(dir, renamed));
}

TEST(LzExpand, AnEmptyFileIsItsHeaderAlone) {
    // mscompress leaves a flag byte and a stray literal after the header of an empty file,
    // which msexpand then puts out; the length of the header says there is nothing.
    TempDir dir;
    std::string bytes = FileBytes(Compress(dir, "empty.dat", ""));
    ASSERT_GT(bytes.size(), SzddHeaderSize);
    // Starts with old text to show that the output is replaced even when nothing is expanded.
    std::string ours = "old";
    EXPECT_EQ(ExpandLzBytes(Span(bytes), ours), LzResult::Done);
    EXPECT_EQ(ours, "");
    EXPECT_EQ(ExpandLzBytes(Span(bytes.substr(0, SzddHeaderSize)), ours), LzResult::Done);
    EXPECT_EQ(ours, "");
}

TEST(LzExpand, DamagedFilesAndFilesWithoutTheSignature) {
    TempDir dir;
    const std::string original = Words(9000, 6);
    const std::string good = FileBytes(Compress(dir, "doc.kvx", original));
    std::string longer = good;
    // Adds 100 to the lowest byte of the length. For 9000 (0x2328) that byte goes from 40 to 140
    // without a carry, so the header promises 9100 bytes while the data still gives 9000.
    longer[10] = static_cast<char>(static_cast<uint8_t>(longer[10]) + 100);
    std::string modeB = good;
    modeB[8] = 'B';
    struct Case {
        const char* what;
        std::string bytes;
        LzResult result;
        std::string expanded; // for the files copied as they are
    } cases[] = {
        {"cut short", good.substr(0, good.size() - 7), LzResult::Damaged, ""},
        {"length larger than the data", longer, LzResult::Damaged, ""},
        {"header cut after the signature", good.substr(0, 10), LzResult::Damaged, ""},
        {"another mode", modeB, LzResult::Damaged, ""},
        {"plain file", "just text\r\n", LzResult::Done, "just text\r\n"},
        {"shorter than the signature", "SZD", LzResult::Done, "SZD"},
        {"nothing at all", "", LzResult::Done, ""},
    };
    // A file without the signature is not an error: it comes out unchanged, even when it is
    // shorter than the signature. For damaged files only the result is checked, not what was put
    // out until then.
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(ExpandLzBytes(Span(c.bytes), out), c.result) << c.what;
        if (c.result == LzResult::Done) {
            EXPECT_EQ(out, c.expanded) << c.what;
        }
    }
}

// A source that gives one byte a read, and a sink that takes only so many bytes.
class Trickle : public LzSource {
public:
    explicit Trickle(std::string bytes) : bytes_(std::move(bytes)) {}
    // Ignores the size asked for and gives one byte, so the expander must cope with short reads at
    // every point, inside the header and between the two bytes of a reference. 0 means the end.
    std::ptrdiff_t Read(uint8_t* buffer, size_t) override {
        if (at_ == bytes_.size()) return 0;
        *buffer = static_cast<uint8_t>(bytes_[at_++]);
        return 1;
    }

private:
    std::string bytes_;
    size_t at_ = 0;
};

class FullDisk : public LzSink {
public:
    explicit FullDisk(size_t room) : room_(room) {}
    // A piece that doesn't fit is refused whole, with nothing taken from it, so `written` never
    // grows beyond the room given at the start.
    bool Write(const uint8_t* data, size_t size) override {
        if (size > room_) return false;
        room_ -= size;
        written.append(reinterpret_cast<const char*>(data), size);
        return true;
    }
    std::string written;

private:
    size_t room_;
};

// One expander serves several runs between Start and Done, each with a fresh source, since a
// source can't be rewound. After Done it answers NotStarted until it is started again.
TEST(LzExpand, FedInPiecesEqualsFedAtOnceAndAFullDiskIsAWriteFailure) {
    TempDir dir;
    const std::string original = Words(300 * 1024, 7);
    const std::string compressed = FileBytes(Compress(dir, "big.txt", original));
    LzExpander lz;
    ASSERT_TRUE(lz.Start());
    Trickle slowly(compressed);
    FullDisk roomy(SIZE_MAX);
    EXPECT_EQ(lz.Expand(slowly, roomy), LzResult::Done);
    EXPECT_TRUE(roomy.written == original);

    Trickle again(compressed);
    FullDisk full(1000);
    EXPECT_EQ(lz.Expand(again, full), LzResult::WriteFailed);
    lz.Done();
    Trickle late(compressed);
    EXPECT_EQ(lz.Expand(late, roomy), LzResult::NotStarted);
}

TEST(LzExpand, ExpandFileReplacesTheTargetOnlyWhenWhole) {
    TempDir dir;
    const std::string original = Words(50000, 8);
    const fs::path compressed = Compress(dir, "page.kvx", original);
    const fs::path target = dir / "out" / "PAGE.KVX";
    fs::create_directories(target.parent_path());
    WriteBytes(target, "the old file");
    // Counts what lies beside the target in its folder, so a temporary file left there by an
    // expansion shows up.
    auto leftovers = [&] {
        int n = 0;
        for (auto& e : fs::directory_iterator(target.parent_path()))
            n += e.path() != target ? 1 : 0;
        return n;
    };

    LzExpander lz;
    ASSERT_TRUE(lz.Start());
    // The header still promises 50000 bytes, but the data stops at 3000, so the damage comes to
    // light only after part of the output has been made. The old target must survive that.
    const fs::path cut = dir / "cut.kv_";
    WriteBytes(cut, FileBytes(compressed).substr(0, 3000));
    EXPECT_EQ(lz.ExpandFile(cut.string(), target.string()), LzResult::Damaged);
    EXPECT_EQ(FileBytes(target), "the old file");
    EXPECT_EQ(leftovers(), 0);

    // The two failures have results of their own: here the source is missing, below the source is
    // good but the target's folder doesn't exist.
    EXPECT_EQ(lz.ExpandFile((dir / "missing").string(), target.string()),
              LzResult::OpenSourceFailed);
    EXPECT_EQ(lz.ExpandFile(compressed.string(), (dir / "no" / "folder").string()),
              LzResult::CreateTargetFailed);

    int ticks = 0;
    EXPECT_EQ(lz.ExpandFile(compressed.string(), target.string(), [&] { ++ticks; }),
              LzResult::Done);
    EXPECT_TRUE(FileBytes(target) == original);
    EXPECT_EQ(leftovers(), 0);
    EXPECT_EQ(ticks, 0); // 50 KB: too short to need the window kept alive
}

} // namespace
} // namespace tavo
