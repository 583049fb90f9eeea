// The image cache: limit, order, switched-off pictures and failed loads.
#include "document/ImageCache.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"

#include "ScriptedMessageSink.h"

#include <gtest/gtest.h>

#include <map>

namespace tavo {
namespace {

struct FakePicture : LoadedPicture {
    int w, h;
    FakePicture(int w_, int h_) : w(w_), h(h_) {}
    int Width() const override { return w; }
    int Height() const override { return h; }
};

// Pictures by file name; any other name fails to load.
struct FakeLoader : PictureLoader {
    std::map<std::string, std::pair<int, int>> files;
    std::vector<std::string> loaded;
    std::shared_ptr<LoadedPicture> LoadPicture(const std::string& path) override {
        // Noted before the lookup, so a path that fails to load is listed too, and an empty list
        // means that the loader was not asked at all.
        loaded.push_back(path);
        auto it = files.find(path);
        if (it == files.end()) return nullptr;
        return std::make_shared<FakePicture>(it->second.first, it->second.second);
    }
};

class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
        // The settings and the loader are global. Tests change the first, and loader_ goes away
        // with the fixture, so TearDown has to put both back.
        saved_ = ProgramSettings;
        previous_ = SetPictureLoader(&loader_);
        for (const char* f : {"a.gif", "b.bmp", "c.png", "d.jpg"}) loader_.files[f] = {40, 30};
    }
    void TearDown() override {
        SetPictureLoader(previous_);
        ProgramSettings = saved_;
        ResetDocument();
    }
    // A picture object whose file is `path`, loaded through the cache.
    ObjectRef Load(int32_t index, const std::string& path, uint8_t fileKind = 1,
                   uint8_t kind = immagine) {
        while (ObjectStore.Count(kind) <= index) AppendObjectSlot(kind);
        ObjectRef ref = MakeObjectRef(kind, uint32_t(index));
        auto& rec = ObjectStore.Image(kind, index);
        rec.Path.assign(path);
        // A result of 1 does not mean that a picture was loaded: it is also expected for a missing
        // file and with pictures switched off.
        EXPECT_EQ(LoadImageIntoCache(ref, rec, rec.Path.str(), fileKind), 1);
        return ref;
    }

    FakeLoader loader_;
    PictureLoader* previous_ = nullptr;
    TProgramSettings saved_;
};

TEST_F(ImageCacheTest, HoldsTheLimitPlusOneAndDropsTheOldest) {
    // With a limit of 2, three pictures stay and the fourth load drops the oldest. The third also
    // has index 0, but its kind differs, so its reference is not the same as the first one's.
    ProgramSettings.NumImageCache = 2;
    ObjectRef a = Load(0, "a.gif"), b = Load(1, "b.bmp"), c = Load(0, "c.png", 1, mappaClic);
    EXPECT_EQ(ImageCache, (std::vector<ObjectRef>{a, b, c}));
    ObjectRef d = Load(2, "d.jpg");
    EXPECT_EQ(ImageCache, (std::vector<ObjectRef>{b, c, d}));
    EXPECT_FALSE(ObjectStore.Image(0).Picture);
    EXPECT_EQ(ObjectStore.Image(0).CacheState, -1);
    EXPECT_EQ(ObjectStore.Image(2).CacheState, 1);
    EXPECT_EQ(ObjectStore.Image(2).Width, 40);
    EXPECT_EQ(ObjectStore.Image(2).Height, 30);
}

TEST_F(ImageCacheTest, LoadingTheSamePictureAgainMovesItToTheEnd) {
    ObjectRef a = Load(0, "a.gif", 0), b = Load(1, "b.bmp");
    // The second load moves the entry instead of adding another, so the list runs by last load and
    // b.bmp becomes the next to be dropped.
    Load(0, "a.gif", 0);
    EXPECT_EQ(ImageCache, (std::vector<ObjectRef>{b, a}));
}

TEST_F(ImageCacheTest, SwitchedOffPicturesAreNeverLoaded) {
    ProgramSettings.NonCaricareIm60 = true;
    Load(0, "a.gif");
    EXPECT_TRUE(ImageCache.empty());
    EXPECT_TRUE(loader_.loaded.empty());
    EXPECT_EQ(ObjectStore.Image(0).CacheState, -1);
}

TEST_F(ImageCacheTest, OnlyGifPicturesKeepATransparentColour) {
    // The slots are made first so that the colours are in place when Load runs. File kind 0 keeps
    // its colour, while kind 1 has it changed to -2; the kind also ends up in Status.
    AppendObjectSlot(immagine);
    AppendObjectSlot(immagine);
    ObjectStore.Image(0).Transparent = 0xFFFFFF;
    ObjectStore.Image(1).Transparent = 0xFFFFFF;
    Load(0, "a.gif", 0);
    Load(1, "b.bmp", 1);
    EXPECT_EQ(ObjectStore.Image(0).Transparent, 0xFFFFFF);
    EXPECT_EQ(ObjectStore.Image(0).Status, 0);
    EXPECT_EQ(ObjectStore.Image(1).Transparent, -2);
    EXPECT_EQ(ObjectStore.Image(1).Status, 1);
}

// A failed load is not listed: neither later loads trimming the list nor the
// deletion of its record take it for a picture lost from the list.
TEST_F(ImageCacheTest, AFailedLoadIsNotListed) {
    test::ScriptedMessageSink sink;
    // A limit of 1 keeps two pictures, so the three good loads below trim the list once. Had the
    // failed one been listed, it would have been the first to be trimmed.
    ProgramSettings.NumImageCache = 1;
    Load(0, "missing.gif");
    EXPECT_EQ(sink.lastText(), "Problemi nel caricamento immagine");
    EXPECT_TRUE(ImageCache.empty());
    EXPECT_EQ(ObjectStore.Image(0).CacheState, -1);
    ObjectRef b = Load(1, "b.bmp"), c = Load(2, "c.png"), d = Load(3, "d.jpg");
    EXPECT_EQ(ImageCache, (std::vector<ObjectRef>{c, d}));
    (void)b;
    // Resetting the record must add no second message; the one counted below is the failed load's
    // own.
    ResetObjectRecord(immagine, ObjectStore.Image(0), 0);
    ASSERT_EQ(sink.shown.size(), 1u) << sink.lastText();
    // The next attempt loads again.
    loader_.files["missing.gif"] = {8, 8};
    Load(0, "missing.gif");
    EXPECT_EQ(ObjectStore.Image(0).CacheState, 1);
}

TEST_F(ImageCacheTest, OtherKindsAreNotLoaded) {
    AllocObjectSlot(immagine);
    // The kind in the reference decides, although the record passed is a picture's.
    EXPECT_EQ(LoadImageIntoCache(MakeObjectRef(testoHtml, 0), ObjectStore.Image(0), "a.gif", 0), 0);
    EXPECT_TRUE(ImageCache.empty());
}

TEST_F(ImageCacheTest, ExtractedCopyIsReadFromItsFullPath) {
    AllocObjectSlot(immagine);
    auto& rec = ObjectStore.Image(0);
    const std::string full = "/a/very/long/extraction/folder/" + std::string(60, 'x') + "/a.gif";
    rec.Path.assign(full);
    rec.Extracted.Path = full;
    // StoredName is copied from Path after the assignment, so the two agree even if Path shortened
    // the long name. The loader must still be given the full path from Extracted.
    rec.Extracted.StoredName = rec.Path.str();
    loader_.files[full] = {5, 6};
    EXPECT_EQ(LoadImageIntoCache(MakeObjectRef(immagine, 0), rec, rec.Path.str(), 0), 1);
    EXPECT_EQ(loader_.loaded.back(), full);
    EXPECT_EQ(rec.CacheState, 1);
}

} // namespace
} // namespace tavo
