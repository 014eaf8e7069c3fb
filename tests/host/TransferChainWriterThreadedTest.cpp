#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/TemporaryImageFile.h"
#include "host/TransferChainWriter.h"
#include "support/TemporaryFolder.h"
#include "udfgen/CGenerator.h"

namespace {

constexpr uint32_t kBlock = 2048;

// A transfer item that hands out its bytes window by window, as a write item does once its
// worker runs, and announces a track of `announcedBlocks`.
class ScriptedItem : public CTransferItem {
 public:
  ScriptedItem(std::string data, uint32_t announcedBlocks, int64_t fixedStart = -1)
      : m_data(std::move(data)), m_fixedStart(fixedStart) {
    TrackInfoRecord record;
    InitTrackInfoRecord(&record);
    FillSingleTrackInfo(&record, 150, announcedBlocks);
    SetTrackInfo(&record);
  }

  CTransferItem* next = nullptr;
  int startAnswer = 0;
  int starts = 0;
  int ends = 0;

  const wchar_t* GetName() override { return L"scripted"; }
  int Start() override {
    ++starts;
    m_offset = 0;
    m_ended = false;
    return startAnswer;
  }
  int Read(void* buffer, uint32_t length, uint32_t* count) override {
    if (m_ended) return -1;
    const size_t taken = std::min<size_t>(length, m_data.size() - m_offset);
    std::copy_n(m_data.data() + m_offset, taken, static_cast<char*>(buffer));
    m_offset += taken;
    *count = static_cast<uint32_t>(taken);
    m_ended = taken < length;
    return 0;
  }
  int End() override {
    ++ends;
    return 0;
  }
  CTransferItem* GetNextItem() override { return next; }
  int SetPreGap(uint32_t) override { return 0; }
  int HasFixedStart() override { return m_fixedStart >= 0 ? 1 : 0; }
  uint32_t GetStartAddress() override { return static_cast<uint32_t>(m_fixedStart); }

 private:
  std::string m_data;
  int64_t m_fixedStart;
  size_t m_offset = 0;
  bool m_ended = false;
};

class ScriptedGenerator : public CGenerator {
 public:
  explicit ScriptedGenerator(CTransferItem* first) : m_first(first) {}
  int Prepare(CProgress*, IGeneratorHost*, uint32_t, RecorderList*) override { return 0; }
  int ForwardSecondary(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { return 0; }
  int GetState() override { return 1; }
  IDataTrack* GetDataTrack() override { return nullptr; }
  CTransferItem* GetTransferItem(uint32_t index) override { return index == 0 ? m_first : nullptr; }
  int QuerySecondaryFlag() override { return 0; }
  void Abort() override {}

 private:
  CTransferItem* m_first;
};

std::string Blocks(char fill, size_t count) { return std::string(count * kBlock, fill); }

class TransferChainWriterTest : public ::testing::Test {
 protected:
  bool Write(CTransferItem* first) {
    ScriptedGenerator generator(first);
    TemporaryImageFile image(m_folder.File("image"));
    TransferChainWriter writer(image, kBlock);
    m_announced = TransferChainWriter::ChainBytes(generator, kBlock);
    const bool written = writer.Write(generator, nullptr) && image.Commit(writer.ImageSize());
    m_problem = writer.Problem();
    return written;
  }
  std::string Image() { return ReadFileBytes(m_folder.File("image")); }

  TemporaryFolder m_folder;
  uint64_t m_announced = 0;
  std::string m_problem;
};

TEST_F(TransferChainWriterTest, ItemsFollowEachOtherAcrossManyWindows) {
  ScriptedItem second(Blocks('b', 3), 3);
  // More than one window, and a last window that production leaves part-filled.
  ScriptedItem first(Blocks('a', 700), 700);
  first.next = &second;
  ASSERT_TRUE(Write(&first)) << m_problem;
  EXPECT_EQ(m_announced, 703u * kBlock);
  EXPECT_EQ(Image(), Blocks('a', 700) + Blocks('b', 3));
  EXPECT_EQ(first.starts, 1);
  EXPECT_EQ(second.ends, 1);
}

TEST_F(TransferChainWriterTest, AFixedStartItemLiesAtItsBlockWithAHoleBefore) {
  ScriptedItem trailer(Blocks('t', 2), 2, 10);
  ScriptedItem first(Blocks('a', 1), 1);
  first.next = &trailer;
  ASSERT_TRUE(Write(&first)) << m_problem;
  EXPECT_EQ(Image(), Blocks('a', 1) + Blocks('\0', 9) + Blocks('t', 2));
}

TEST_F(TransferChainWriterTest, AnItemThatDeliversLessThanItAnnouncedFailsTheImage) {
  ScriptedItem shortItem(Blocks('s', 2), 3);
  EXPECT_FALSE(Write(&shortItem));
  EXPECT_EQ(m_problem, "the generator delivered 4096 of the 6144 bytes of 'scripted'");
  EXPECT_EQ(shortItem.ends, 1);
  EXPECT_FALSE(FileExists(m_folder.File("image")));
}

TEST_F(TransferChainWriterTest, AnItemThatCannotStartFailsTheImage) {
  ScriptedItem item(Blocks('s', 1), 1);
  item.startAnswer = -1;
  EXPECT_FALSE(Write(&item));
  EXPECT_EQ(m_problem, "the generator could not start 'scripted'");
  EXPECT_FALSE(Write(nullptr));
  EXPECT_EQ(m_problem, "the generator gave no transfer item to read");
}

}  // namespace
