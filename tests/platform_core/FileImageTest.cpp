// Whole-file images, mapped and copied: their bytes, the files they refuse, and
// the descriptors and mappings they give back.
#include "platform/core/FileImage.h"

#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace tavo {
namespace {

namespace fs = std::filesystem;
using Reading = FileImage::Reading;

// Built from pointer and length, so zero bytes in the file are kept instead of ending the text.
std::string Text(const FileImage& image) {
    return std::string(reinterpret_cast<const char*>(image.bytes().data()), image.size());
}

// The listing opens a descriptor of its own, which is counted too. That doesn't matter as long as
// two counts are compared with each other.
size_t OpenDescriptors() {
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

TEST(FileImage, HoldsTheWholeFileEitherWay) {
    test::TempDir dir;
    std::string pages;
    // The text ends at 12305 bytes, 17 past three blocks of 4096, so the last block is only partly
    // filled. The running numbers make a block read from the wrong place visible.
    for (int i = 0; pages.size() < 3 * 4096 + 17; ++i) pages += std::to_string(i) + ' ';
    for (const std::string& content :
         {std::string(), std::string("a"), std::string("\0x\0", 3), pages}) {
        const fs::path path = dir / "f";
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is opened below.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        for (Reading reading : {Reading::Mapped, Reading::Copied}) {
            SCOPED_TRACE(testing::Message()
                         << content.size() << " bytes, reading " << static_cast<int>(reading));
            FileImage image;
            ASSERT_TRUE(image.Open(path.string(), reading));
            EXPECT_EQ(Text(image), content);
        }
    }
}

TEST(FileImage, WhatIsNoReadableFileLeavesAnEmptyImage) {
    test::TempDir dir;
    std::ofstream(dir / "f", std::ios::binary) << "bytes";
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. An Open that waited would hang the test rather than fail it.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    for (Reading reading : {Reading::Mapped, Reading::Copied}) {
        FileImage image;
        // The image holds a good file first, so the failed Open that follows must also clear what
        // was there before.
        ASSERT_TRUE(image.Open((dir / "f").string(), reading));
        EXPECT_FALSE(image.Open((dir / "missing").string(), reading));
        EXPECT_EQ(image.size(), 0u);
        EXPECT_TRUE(image.bytes().empty());
        EXPECT_FALSE(image.Open(dir.path().string(), reading)) << "a folder";
        EXPECT_FALSE(image.Open((dir / "pipe").string(), reading)) << "refused, not waited on";
        EXPECT_EQ(image.size(), 0u);
    }
}

// The resident size of the mapping that starts at `start`, from the process's map list.
size_t ResidentKilobytes(const void* start) {
    // A mapping's entry begins with a line like "7f00-7f10 r--p", known by the dash before its
    // first blank; its start is hexadecimal. The "Rss:" line that follows belongs to that mapping
    // and gives kilobytes. The result is 0 when no mapping starts at the address.
    std::ifstream maps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        if (line.find('-') != std::string::npos && line.find(' ') > line.find('-')) {
            inside = std::stoull(line.substr(0, line.find('-')), nullptr, 16) ==
                     reinterpret_cast<uintptr_t>(start);
        } else if (inside && line.rfind("Rss:", 0) == 0) {
            return std::stoull(line.substr(4));
        }
    }
    return 0;
}

TEST(FileImage, AMappingGivesBackWhatWasReadAndStillShowsIt) {
    test::TempDir dir;
    std::string content;
    for (int i = 0; content.size() < 2 * 1024 * 1024; ++i) content += std::to_string(i) + ' ';
    std::ofstream(dir / "f", std::ios::binary) << content;
    FileImage image;
    ASSERT_TRUE(image.Open((dir / "f").string(), Reading::Mapped));
    EXPECT_EQ(Text(image), content); // every page read
    // The file is a little over 2048 kB, so nearly all of it must be resident. This also proves
    // that the mapping is found in the list, since a miss would give 0 and pass the upper bound
    // below.
    EXPECT_GE(ResidentKilobytes(image.bytes().data()), 2000u);
    // Offset 1000 lies inside the first page, which also holds bytes outside the range and so
    // stays: with pages of 4096 bytes, 4 kB at most.
    image.DropResident(1000, image.size()); // all but the first page
    EXPECT_LE(ResidentKilobytes(image.bytes().data()), 4u);
    EXPECT_EQ(Text(image), content) << "read from the file again";
    image.DropResident(image.size(), 10); // past the end: nothing
    FileImage copied;
    ASSERT_TRUE(copied.Open((dir / "f").string(), Reading::Copied));
    copied.DropResident(0, copied.size());
    EXPECT_EQ(Text(copied), content);
}

TEST(FileImage, GivesBackItsDescriptorsAndAnImageOutlivesItsFile) {
    test::TempDir dir;
    const fs::path path = dir / "f";
    std::ofstream(path, std::ios::binary) << std::string(10000, 'k');
    const size_t before = OpenDescriptors();
    // A descriptor lost in each round would raise the count by 50. The second Open on the same
    // image checks that what it held before is given back as well.
    for (int i = 0; i < 50; ++i) {
        FileImage mapped, copied;
        ASSERT_TRUE(mapped.Open(path.string(), Reading::Mapped));
        ASSERT_TRUE(copied.Open(path.string(), Reading::Copied));
        ASSERT_TRUE(mapped.Open(path.string(), Reading::Mapped)) << "opened again";
    }
    EXPECT_EQ(OpenDescriptors(), before);

    // Replaced by rename, as documents are saved: a mapping keeps the old bytes.
    FileImage mapped;
    ASSERT_TRUE(mapped.Open(path.string(), Reading::Mapped));
    std::ofstream(dir / "new", std::ios::binary) << std::string(5000, 'n');
    // The rename puts another file under the name; the old one has no name left but lives on as
    // long as the mapping refers to it. From here on the path holds the 5000 bytes.
    fs::rename(dir / "new", path);
    EXPECT_EQ(Text(mapped), std::string(10000, 'k'));
    // Cut short in place, which would stop a reader of a mapping: a copy is untouched.
    FileImage copied;
    ASSERT_TRUE(copied.Open(path.string(), Reading::Copied));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "";
    EXPECT_EQ(Text(copied), std::string(5000, 'n'));
}

} // namespace
} // namespace tavo
