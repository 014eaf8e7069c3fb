#include <gtest/gtest.h>

#include <vector>

#include "Ferrow/CSetName.h"
#include "Ferrow/CTransferError.h"
#include "support/PatternItem.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

// Keeps what a progress receives.
class RecordingProgress : public CDummyProgress {
 public:
  int SetProgress(uint32_t done, uint32_t total) override {
    progress.emplace_back(done, total);
    return 7;
  }
  int SetCurrentItem(CItem* item) override {
    items.push_back(item);
    return 3;
  }
  void ReportError(const IVexaError& error) override { reportedCodes.push_back(error.GetError()); }

  std::vector<std::pair<uint32_t, uint32_t>> progress;
  std::vector<CItem*> items;
  std::vector<int32_t> reportedCodes;
};

class NamedItem : public PatternItem {
 public:
  explicit NamedItem(const wchar_t* name) : PatternItem(0, {1}) { SetName(name); }
};

TEST(CProgress, ReportThreadErrorsHandsOnEachErrorOnce) {
  ERRMyList()->RemoveAll();
  RecordingProgress progress;
  progress.ReportThreadErrors();
  EXPECT_TRUE(progress.reportedCodes.empty());

  ERRAdd(CTransferError(L"Test", 1, -1));
  ERRAdd(CTransferError(L"Test", 2, -2));
  progress.ReportThreadErrors();
  ERRAdd(CTransferError(L"Test", 3, -3));
  progress.ReportThreadErrors();
  EXPECT_EQ(progress.reportedCodes, (std::vector<int32_t>{-1, -2, -3}));
  ERRMyList()->RemoveAll();
}

TEST(CProgress, DummyNeverAborts) {
  CDummyProgress dummy;
  EXPECT_EQ(dummy.IsAborted(), 0);
  EXPECT_EQ(dummy.SetProgress(1, 2), 0);
}

TEST(CSetName, NamesTheTransferItemAfterTheCurrentItemAndForwards) {
  RecordingProgress host;
  NamedItem transfer(L"before");
  NamedItem current(L"VIDEO_TS.IFO");
  CTransferWriteItem::CSetName adapter(&host, &transfer);

  EXPECT_EQ(adapter.SetCurrentItem(&current), 3);
  EXPECT_STREQ(transfer.GetName(), L"VIDEO_TS.IFO");
  EXPECT_EQ(adapter.SetCurrentItem(nullptr), 3);
  EXPECT_STREQ(transfer.GetName(), L"VIDEO_TS.IFO");
  EXPECT_EQ(host.items, (std::vector<CItem*>{&current, nullptr}));

  EXPECT_EQ(adapter.SetProgress(5, 10), 7);
  EXPECT_EQ(host.progress, (std::vector<std::pair<uint32_t, uint32_t>>{{5, 10}}));
  EXPECT_EQ(adapter.IsAborted(), 0);
}

}  // namespace
