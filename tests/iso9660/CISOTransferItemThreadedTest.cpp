// A layout asked for while a worker still reads its sectors: the image's own production, or the
// re-write track that sends the first descriptors again. The worker is stopped in the middle of
// its sectors, waiting for the host's next read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "iso9660/CISOTransferItem.h"
#include "support/ErrorEntries.h"
#include "support/IsoFolderCompilation.h"
#include "support/IsoImageRun.h"
#include "support/TemporaryFolder.h"
#include "udfgen/CDummyProgress.h"
#include "vexaerr/CVexaErrorList.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kSector = 2048;

class CISOTransferItemThreadedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ERRMyList()->RemoveAll();
    fs::create_directories(Folder());
    std::ofstream(Folder() / "a.txt", std::ios::binary) << std::string(5000, 'a');
    IsoImageOptions options;
    options.joliet = 1;
    m_compilation = std::make_unique<IsoFolderCompilation>(Folder(), options);
    m_compilation->nextWritableAddress = 1001;
    ASSERT_EQ(m_item.Init(&m_progress, m_compilation.get(), nullptr), 0);
    ASSERT_NE(m_item.GetReWriteItem(), nullptr);
    ASSERT_GT(StreamImageToFile(m_item, ImagePath()), 0);
    m_image = ReadFileBytes(ImagePath());
  }
  fs::path Folder() const { return fs::path(m_temporary.Path()) / "tree"; }
  std::string ImagePath() const { return (fs::path(m_temporary.Path()) / "image.iso").string(); }
  static std::string ReadSectors(CTransferItem& item, uint32_t sectors) {
    std::string bytes(sectors * kSector, '\0');
    uint32_t count = 0;
    if (item.Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &count) != 0) return "<failed>";
    bytes.resize(count);
    return bytes;
  }
  bool RefusalReported() const {
    for (const ErrorEntry& entry : ErrorEntries(*ERRMyList())) {
      if (entry.text.find(L"cannot be laid out again") != std::wstring::npos) return true;
    }
    return false;
  }

  TemporaryFolder m_temporary;
  std::unique_ptr<IsoFolderCompilation> m_compilation;
  CDummyProgress m_progress;
  CISOTransferItem m_item;
  std::string m_image;
};

// Each worker's sectors after the refusal are those of the layout it started with; once it has
// ended, the same request lays the image out again.
TEST_F(CISOTransferItemThreadedTest, ALayoutIsRefusedWhileAWorkerReadsTheSectors) {
  struct Case {
    const char* worker;
    CTransferItem* item;
    size_t imageOffset;
    uint32_t sectors;
  } cases[] = {
      // Multisession information, primary, supplementary and terminator, sent from sector 15.
      {"re-write track", m_item.GetReWriteItem(), 15 * kSector, 4},
      {"image production", &m_item, 0, 24},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.worker);
    ERRMyList()->RemoveAll();
    ASSERT_EQ(each.item->Start(), 0);
    const std::string first = ReadSectors(*each.item, 1);

    EXPECT_EQ(m_item.Relayout(), -1);
    EXPECT_TRUE(RefusalReported());
    EXPECT_TRUE(m_item.IsInitialised()) << "the refused layout keeps the one the worker reads";
    ERRMyList()->RemoveAll();
    EXPECT_EQ(m_item.Init(&m_progress, m_compilation.get(), nullptr), -1);
    EXPECT_TRUE(RefusalReported());

    const std::string rest = ReadSectors(*each.item, each.sectors - 1);
    each.item->End();
    EXPECT_EQ(first + rest, m_image.substr(each.imageOffset, each.sectors * kSector));

    ERRMyList()->RemoveAll();
    EXPECT_EQ(m_item.Relayout(), 0);
    EXPECT_FALSE(RefusalReported());
  }
}

// A Start refused because the track already runs leaves it open: the layout stays refused.
TEST_F(CISOTransferItemThreadedTest, ASecondStartKeepsTheRunningTrackOpen) {
  CISOReWriteTransferItem* reWrite = m_item.GetReWriteItem();
  ASSERT_EQ(reWrite->Start(), 0);
  EXPECT_EQ(reWrite->Start(), -1);
  EXPECT_EQ(m_item.Relayout(), -1);
  reWrite->End();
  EXPECT_EQ(m_item.Relayout(), 0);
}

}  // namespace
