// A work folder with its cache, an empty store and a fetcher for web page tests.
#pragma once

#include "convert/HtmlImport.h"
#include "convert/UrlResolve.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"

#include "FakeFetcher.h"
#include "ScriptedMessageSink.h"
#include "SignaturePictureLoader.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tavo::test {

// Gives a web test a temporary work folder, an empty document and a fake fetcher, and puts the
// global state back afterwards. Settings, object store and browse base are shared by the whole
// program, so they are prepared before a test and reset after it. Tests load through the context
// and then read the requests, resource lines and loaded objects from the fixture's own members.
class WebTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the first change, as TearDown restores from it.
        saved_ = ProgramSettings;
        ProgramSettings.LavoroPath = dir.path().string() + "/";
        ProgramSettings.Browse = true;
        ProgramSettings.CacheOrd = 0x1A;
        std::filesystem::create_directories(CacheFolder());
        ASSERT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
        BrowseBase = TBrowseBase{};
    }
    void TearDown() override {
        ResetDocument();
        ProgramSettings = saved_;
        BrowseBase = TBrowseBase{};
    }

    std::string CacheFolder() const { return (dir / "cache").string(); }
    std::string Work(const std::string& name) const { return (dir / name).string(); }
    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        const auto p = dir / name;
        std::filesystem::create_directories(p.parent_path());
        // The unnamed stream closes at the end of the statement, so the bytes are on disk before
        // the path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempDir dir;
    ScriptedMessageSink sink;
    SignaturePictureLoader pictures;
    FakeFetcher fetcher;
    ResourceMapLines resources;
    std::vector<ObjectRef> loaded;
    // Tied to the members above, so what a load adds shows up in them.
    BrowseContext context{fetcher, resources, loaded};

private:
    TProgramSettings saved_;
};

} // namespace tavo::test
