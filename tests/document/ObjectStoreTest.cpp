// Slot allocation, record reset and the document release of the object store.
#include "document/DocumentHeader.h"
#include "document/ObjectStore.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

class ObjectStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
    }
    void TearDown() override {
        ResetDocument();
        SetAllocationFailureHook(nullptr);
    }
};

TEST_F(ObjectStoreTest, FreePageIsReusedAndAppendGoesToTheEnd) {
    for (int i = 0; i < 5; ++i) {
        int32_t p = AllocObjectSlot(testoHtml);
        ASSERT_EQ(p, i);
        ObjectStore.Page(p).Status = 0;
    }
    ResetObjectRecord(testoHtml, ObjectStore.Page(2), 2);
    EXPECT_EQ(AllocObjectSlot(testoHtml), 2);
    EXPECT_EQ(ObjectStore.Count(testoHtml), 5);
    EXPECT_EQ(AppendObjectSlot(testoHtml), 5);
}

} // namespace
} // namespace tavo
