// The sample hypertext made at build time opens and holds what it shows.
#include "document/DocumentHeader.h"
#include "document/FrameSet.h"
#include "document/KvxFile.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavo {
namespace {

TEST(SampleHypertext, OpensWithItsPagesObjectsAndKeywords) {
    const std::string sample = std::string(TAVO_BINARY_DIR) + "/samples/sample.kvx";
    ASSERT_TRUE(std::filesystem::exists(sample));
    test::TempDir work;
    TProgramSettings saved = ProgramSettings;
    ProgramSettings.LavoroPath = work.path().string() + "/";
    ASSERT_TRUE(ObjectStore.AllocateArrays());
    FrameSetCodec frameSets;
    FrameTreeCodec* previous = SetFrameTreeCodec(&frameSets);

    ASSERT_EQ(LoadDocument(sample, 0), 1);
    EXPECT_EQ(DocHeader.Title.str(), "Ipertesto di esempio");
    ASSERT_EQ(ObjectStore.Count(testoHtml), 4);
    const std::string cover = ObjectStore.Page(0).Markup();
    for (const char* part :
         {"<B>grassetto</B>", "<I>corsivo</I>", "<UL>", "<LI>", "<CENTER          >",
          "<DIV ALIGN=RIGHT >", "<$00000001>pagina con l'immagine<%>", "<$01000000>"})
        EXPECT_NE(cover.find(part), std::string::npos) << part << " in " << cover;
    EXPECT_NE(std::string(ObjectStore.Page(1).Markup()).find("<$05000000>"), std::string::npos);
    EXPECT_NE(std::string(ObjectStore.Page(2).Markup())
                  .find("<$08000000>uno<TF>due<TF>tre<TF><I>quattro</I><TE>"),
              std::string::npos)
        << ObjectStore.Page(2).Markup();
    EXPECT_EQ(ObjectStore.Table(0).CellColors->size(), 4u);
    EXPECT_TRUE(std::filesystem::exists(ObjectStore.Image(0).SourcePath()));
    EXPECT_EQ(ObjectStore.Count(keyword), 3);
    EXPECT_EQ(ObjectStore.Page(2).Keywords[1], 2);

    // The last page is in three frames: the cover in a column, the other two pages in two
    // rows beside it.
    EXPECT_NE(cover.find("<$00000003>pagina a tre sezioni<%>"), std::string::npos);
    EXPECT_EQ(ObjectStore.Page(3).Status, 2);
    ASSERT_EQ(ObjectStore.Page(3).Multitext, 0);
    EXPECT_EQ(ObjectStore.Multitext(0).FrameSpecBytes, 5 * 56);
    const TFrame* root = FrameSetRoot(ObjectStore.Multitext(0));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->Children.size(), 2u);
    EXPECT_EQ(root->Children[0]->Spec.Page, 0);
    ASSERT_EQ(root->Children[1]->Children.size(), 2u);
    EXPECT_EQ(root->Children[1]->Children[0]->Spec.Page, 1);
    EXPECT_EQ(root->Children[1]->Children[1]->Spec.Page, 2);

    SetFrameTreeCodec(previous);
    ResetDocument();
    ProgramSettings = saved;
}

} // namespace
} // namespace tavo
