#include <gtest/gtest.h>

#include "support/PatternItem.h"
#include "udfgen/CGenerator.h"

namespace {

// A generator whose item 0 is the given item (or none).
class OneItemGenerator : public CGenerator {
 public:
  explicit OneItemGenerator(CTransferItem* item) : m_item(item) {}
  int Prepare(CProgress*, IGeneratorHost*, uint32_t, RecorderList*) override { return 0; }
  int ForwardSecondary(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { return 0; }
  int GetState() override { return 0; }
  IDataTrack* GetDataTrack() override { return nullptr; }
  CTransferItem* GetTransferItem(uint32_t index) override { return index == 0 ? m_item : nullptr; }
  int QuerySecondaryFlag() override { return 0; }
  void Abort() override {}

 private:
  CTransferItem* m_item;
};

TEST(CGenerator, SessionFormatFollowsTheFirstItemsTrackMode) {
  struct Case {
    uint32_t mode;
    int format;
  } cases[] = {{TRM_DATA_MODE1, 0}, {TRM_AUDIO_NOPRE, 0}, {TRM_DATA_MODE2_2336, 32}, {TRM_ILLEGAL_MODE, 32}};
  for (const Case& c : cases) {
    PatternItem item(0, {1});
    TrackInfoRecord record;
    InitTrackInfoRecord(&record);
    record.Mode = c.mode;
    item.SetTrackInfo(&record);
    EXPECT_EQ(OneItemGenerator(&item).GetSessionFormat(), c.format) << c.mode;
  }
  EXPECT_EQ(OneItemGenerator(nullptr).GetSessionFormat(), 255);
}

}  // namespace
