// An empty hypertext in the object store for the dialogs' logic, with helpers that
// make used records.
#pragma once

#include "document/ObjectStore.h"

#include "ScriptedMessageSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavo::test {

// Gives a test an allocated, empty global ObjectStore and empties it again afterwards, because the
// store outlives the fixture object. The static makers take a slot, fill in the few fields a used
// record needs and return its index, and the byte helpers look at a record in its written form.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running on arrays that were not
        // allocated.
        ASSERT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
    }
    void TearDown() override { ResetDocument(); }

    static int32_t Page(const std::string& title, const std::string& markup = "<BR>") {
        const int32_t p = AllocObjectSlot(testoHtml);
        ObjectStore.Page(p).Status = 0;
        ObjectStore.Page(p).Title.assign(title);
        ObjectStore.Page(p).SetStoredText(markup + std::string(2, '\0'));
        return p;
    }
    static int32_t Keyword(const std::string& text) {
        const int32_t k = AllocObjectSlot(keyword);
        ObjectStore.Keyword(k).Keyword.assign(text);
        return k;
    }
    static int32_t EmbeddedFile(const std::string& name) {
        const int32_t f = AllocObjectSlot(genLink);
        ObjectStore.GenLink(f).Status = 0;
        ObjectStore.GenLink(f).FileName.assign(name);
        return f;
    }

    // The record's bytes as the document file stores them.
    static std::vector<uint8_t> Bytes(const ObjectRecord& r) {
        std::vector<uint8_t> bytes(r.ByteSize());
        r.Write(bytes.data());
        return bytes;
    }
    static std::string StringAt(const std::vector<uint8_t>& bytes, size_t offset) {
        // The byte at the offset is the length and the characters follow it: 2, 'a', 'b' gives
        // "ab".
        return std::string(reinterpret_cast<const char*>(bytes.data() + offset + 1), bytes[offset]);
    }

    ScriptedMessageSink boxes;
};

} // namespace tavo::test
