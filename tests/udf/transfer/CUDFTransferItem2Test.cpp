#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/ErrorEntries.h"
#include "support/ErrorListLines.h"
#include "support/MemoryFile.h"
#include "support/PatternItem.h"
#include "support/SmallCompilation.h"
#include "support/TestRecorder.h"
#include "udf/model/CFSStructureFileExtent.h"
#include "udf/transfer/CUDFTransferItem2.h"
#include "udf/model/StructureBlocks.h"
#include "udf/transfer/UDFSessionState.h"
#include "udfgen/RecorderList.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

using udf::CUDFTransferItem2;

constexpr uint32_t kDvdPlusRw = 0x8;
constexpr uint32_t kDvdRam = 0x40;
constexpr uint32_t kDvdR = 0x4;
constexpr int64_t kBlock = 2048;

// A compilation whose size check answers from a script, then accepts.
class ScriptedSizeCompilation : public TestCompilation {
 public:
  std::vector<int> answers;
  int checks = 0;
  int CheckLayoutSize(uint64_t) override {
    ++checks;
    if (answers.empty()) return 0;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
};

// The chain behind the item: the item itself, then each next item.
std::vector<CTransferItem*> Chain(CTransferItem* first) {
  std::vector<CTransferItem*> chain;
  for (CTransferItem* item = first; item; item = item->GetNextItem()) chain.push_back(item);
  return chain;
}

uint32_t TrackLength(CTransferItem* item) {
  TrackInfoRecord record;
  InitTrackInfoRecord(&record);
  item->GetTrackInfo(&record);
  return record.Lengths[1];
}

class CUDFTransferItem2Test : public testing::Test {
 protected:
  CUDFTransferItem2Test() : tree(SmallCompilation::Standard()) { ERRMyList()->RemoveAll(); }
  ~CUDFTransferItem2Test() override { ERRMyList()->RemoveAll(); }

  // A drive whose medium is of the mask, 100000 sectors long; disc status 3 sends the trailer of
  // a DVD+RW to the medium's end.
  void UseRecorder(uint32_t mask) {
    recorder.discTypeMask = mask;
    recorder.capacitySecond = 100000;
    recorder.discStatusAnswer = 0;
    recorder.discStatus = 3;
    if (recorders.GetSize() == 0) recorders.Add(&recorder);
  }

  int Prepare() { return item.Prepare(nullptr, &Compilation(), &recorders); }
  TestCompilation& Compilation() { return tree->compilation; }
  const UDFSessionState& Session() const { return item.GetSessionState(); }
  bool Prepared() const { return Session().rootComposite != nullptr; }
  int CompilationReads() const {
    return static_cast<int>(std::count(tree->compilation.calls.begin(),
                                       tree->compilation.calls.end(),
                                       std::string("GetRevisionIndex")));
  }

  std::unique_ptr<SmallCompilation> tree;
  TestRecorder recorder;
  RecorderList recorders;
  CUDFTransferItem2 item;
};

TEST_F(CUDFTransferItem2Test, OneGroupIsServedByTheItemAlone) {
  ASSERT_EQ(Prepare(), 0) << ErrorLines(*ERRMyList()).size();
  EXPECT_TRUE(Prepared());
  EXPECT_TRUE(Session().partialItems.empty());
  EXPECT_EQ(item.GetNextItem(), nullptr);
  EXPECT_GT(Session().totalBlocks, 256);
  EXPECT_EQ(TrackLength(&item), Session().totalBlocks);
  EXPECT_EQ(Session().logText.find(L" \nTesker2 FS Layout:"), 0u);
  EXPECT_EQ(Session().discTypeMask, 0x3000u);
}

TEST_F(CUDFTransferItem2Test, FurtherGroupsKeepTheirPartialItemsAcrossPrepares) {
  // A real-time video layout spans the medium in tracks and puts the trailer at its end.
  UseRecorder(kDvdRam);
  Compilation().specialMode = 4;
  ASSERT_EQ(Prepare(), 0);
  std::vector<CTransferItem*> three = Chain(&item);
  ASSERT_EQ(three.size(), 3u);
  int64_t blocks = 0;
  for (CTransferItem* member : three) blocks += TrackLength(member);
  EXPECT_EQ(blocks, Session().totalBlocks);

  item.Reset(0);
  Compilation().specialMode = 0;
  UseRecorder(kDvdPlusRw);
  ASSERT_EQ(Prepare(), 0);
  std::vector<CTransferItem*> two = Chain(&item);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1], three[1]);
  EXPECT_EQ(Session().partialItems.size(), 1u);
  EXPECT_EQ(two[1]->HasFixedStart(), 1);
  EXPECT_EQ(two[1]->GetStartAddress() + TrackLength(two[1]), 100000u);

  item.Reset(0);
  UseRecorder(kDvdR);
  ASSERT_EQ(Prepare(), 0);
  EXPECT_EQ(Chain(&item).size(), 1u);
  EXPECT_TRUE(Session().partialItems.empty());

  item.Reset(0);
  Compilation().specialMode = 4;
  UseRecorder(kDvdRam);
  ASSERT_EQ(Prepare(), 0);
  EXPECT_EQ(Chain(&item).size(), 3u);
}

TEST_F(CUDFTransferItem2Test, RefusesAnotherPrepareAndACompilationWithoutUdf) {
  ASSERT_EQ(Prepare(), 0);
  ERRMyList()->RemoveAll();
  EXPECT_EQ(Prepare(), -2);
  EXPECT_EQ(ErrorLines(*ERRMyList()), std::vector<int32_t>{337});
  EXPECT_FALSE(Prepared());

  item.Reset(0);
  ERRMyList()->RemoveAll();
  Compilation().options[13] = 0;
  EXPECT_EQ(Prepare(), -2);
  const std::vector<ErrorEntry> entries = ErrorEntries(*ERRMyList());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].file, L"CUDFTransferItem2");
  EXPECT_EQ(entries[0].line, 337);
  EXPECT_EQ(entries[0].text, L"Internal error");
}

TEST_F(CUDFTransferItem2Test, UsesARecorderOnlyWhenTheListHoldsOne) {
  TestRecorder second;
  UseRecorder(kDvdRam);
  recorders.Add(&second);
  ASSERT_EQ(Prepare(), 0);
  EXPECT_EQ(Session().discTypeMask, 0x3000u);
  EXPECT_EQ(Session().parameters->totalCapacity, -1);
  EXPECT_EQ(Chain(&item).size(), 1u);
}

TEST_F(CUDFTransferItem2Test, ResetReleasesTheLayoutAndForgetsTheHost) {
  UseRecorder(kDvdPlusRw);
  ASSERT_EQ(Prepare(), 0);
  CTransferItem* partial = item.GetNextItem();
  ASSERT_NE(partial, nullptr);
  EXPECT_EQ(item.Reset(0), 0);
  EXPECT_FALSE(Prepared());
  EXPECT_EQ(Session().compilation, nullptr);
  EXPECT_EQ(Session().totalBlocks, 0);
  EXPECT_EQ(Session().tree, nullptr);
  EXPECT_EQ(Session().parameters, nullptr);
  EXPECT_TRUE(Session().fileList.empty());
  EXPECT_EQ(recorder.propertiesSet.back(), (std::pair<uint32_t, void*>{319, nullptr}));
  // Released items describe nothing and produce nothing.
  EXPECT_EQ(item.DescribeSector(256, nullptr, 0, nullptr), -1);
  EXPECT_EQ(TrackLength(&item), 0u);
  EXPECT_EQ(TrackLength(partial), 0u);
  EXPECT_FALSE(item.Relayout());
}

TEST_F(CUDFTransferItem2Test, OnlyANewStartAddressLaysTheImageOutAgain) {
  EXPECT_EQ(item.GetStartAddress(), 0u);
  item.SetStartAddress(0);
  EXPECT_EQ(CompilationReads(), 0);

  ASSERT_EQ(Prepare(), 0);
  item.SetStartAddress(0);
  EXPECT_EQ(CompilationReads(), 1);
  item.SetStartAddress(1000);
  EXPECT_EQ(CompilationReads(), 2);
  EXPECT_TRUE(Prepared());
  EXPECT_EQ(Session().parameters->sessionStart.GetSector(), 1000);
  EXPECT_EQ(item.GetStartAddress(), 1000u);
}

TEST_F(CUDFTransferItem2Test, ARelayoutKeepsTheItemThatFollowedTheChain) {
  UseRecorder(kDvdPlusRw);
  ASSERT_EQ(Prepare(), 0);
  PatternItem follower(0, {1});
  ASSERT_EQ(item.AppendItem(&follower), 1);
  ASSERT_TRUE(item.Relayout());
  const std::vector<CTransferItem*> chain = Chain(&item);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain.back(), &follower);
}

TEST_F(CUDFTransferItem2Test, MediaTypeWithoutALayoutAsksNothing) {
  uint32_t again = 7;
  item.SetMediaType(0x8000, 5, 6, &again);
  EXPECT_EQ(again, 0u);
  EXPECT_TRUE(Compilation().calls.empty());

  ASSERT_EQ(Prepare(), 0);
  item.SetMediaType(0x3000, 0, 0, &again);
  EXPECT_EQ(again, 0u);
  item.SetMediaType(0x3000, 16, 0, &again);
  EXPECT_EQ(again, 1u);
}

TEST_F(CUDFTransferItem2Test, TheLayoutSizeCheckMayAskForOneMoreLayoutOnly) {
  struct Case {
    const char* what;
    std::vector<int> answers;
    int result;
    int checks;
    std::vector<int32_t> lines;
  } cases[] = {
      {"accepted", {0}, 0, 1, {}},
      {"rejected", {1}, -2, 1, {641}},
      {"once more", {2, 0}, 0, 2, {}},
      {"again and again", {2, 2, 2, 2}, -4, 2, {641}},
  };
  for (const Case& c : cases) {
    ScriptedSizeCompilation compilation;
    compilation.rootItem = tree->root.get();
    compilation.dataListA = tree->compilation.dataListA;
    compilation.answers = c.answers;
    CUDFTransferItem2 checked;
    ERRMyList()->RemoveAll();
    EXPECT_EQ(checked.Prepare(nullptr, &compilation, nullptr), c.result) << c.what;
    EXPECT_EQ(compilation.checks, c.checks) << c.what;
    std::vector<int32_t> lines = ErrorLines(*ERRMyList());
    lines.erase(
        std::remove_if(lines.begin(), lines.end(), [](int32_t line) { return line != 641; }),
        lines.end());
    EXPECT_EQ(lines, c.lines) << c.what;
    EXPECT_EQ(checked.GetSessionState().rootComposite != nullptr, c.result == 0) << c.what;
  }
}

TEST_F(CUDFTransferItem2Test, DescribesSectorsWithinTheCallersBuffer) {
  ASSERT_EQ(Prepare(), 0);
  uint32_t count = 0;
  ASSERT_EQ(item.DescribeSector(256, nullptr, 0, &count), 0);
  EXPECT_EQ(count, 1u);
  // The size counts two per character.
  wchar_t text[80];
  ASSERT_EQ(item.DescribeSector(256, text, 80, nullptr), 0);
  EXPECT_EQ(std::wstring(text), L"<Anchor Volume Descriptor Pointer>");

  struct Case {
    uint32_t size;
    std::wstring written;
  } cases[] = {{0, L""}, {1, L""}, {2, L""}, {8, L"<An"}};
  for (const Case& c : cases) {
    wchar_t buffer[16];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    ASSERT_EQ(item.DescribeSector(256, buffer, c.size, nullptr), 0) << c.size;
    const std::wstring expected =
        c.size == 0 ? std::wstring(16, L'#')
                    : c.written + L'\0' + std::wstring(15 - c.written.size(), L'#');
    EXPECT_EQ(std::wstring(buffer, 16), expected) << c.size;
  }
  EXPECT_EQ(item.DescribeSector(99999999, text, 80, &count), -1);

  // Inside a file's data: the file, with its whole length.
  const udf::CFSStructureFileExtent* block = nullptr;
  for (const auto& [file, extent] : Session().fileList) {
    if (file == tree->Files()[1]) block = extent;
  }
  ASSERT_NE(block, nullptr);
  const int64_t sector = udf::GetStructureBlock(*block, *Session().tree, kBlock) + 20;
  ASSERT_EQ(item.DescribeSector(static_cast<uint32_t>(sector), text, 80, &count), 0);
  EXPECT_EQ(count, 35u);
  // A host item without a source path gives no origin, so the extent names itself.
  EXPECT_EQ(std::wstring(text), L"<block.bin>");
}

TEST_F(CUDFTransferItem2Test, CopiesTheChosenFilesIntoAHostFileAndReadsThemFromThere) {
  ASSERT_EQ(Prepare(), 0);
  CompilationTestItem* block = tree->Files()[1];
  block->copy = 1;
  MemoryFile target({}, L"copy");
  int64_t offset = 0;
  uint32_t limitReached = 0;
  EXPECT_EQ(item.WriteToPFile(nullptr, &target, &offset, 1000, &limitReached), 1);
  EXPECT_EQ(limitReached, 1u);
  EXPECT_TRUE(target.Bytes().empty());

  limitReached = 0;
  EXPECT_EQ(item.WriteToPFile(nullptr, &target, &offset, 1 << 20, &limitReached), 1);
  EXPECT_EQ(limitReached, 0u);
  EXPECT_EQ(offset, 70000);
  ASSERT_EQ(target.Bytes().size(), 70000u);
  for (size_t index = 0; index < target.Bytes().size(); index += 997)
    ASSERT_EQ(target.Bytes()[index], CompilationTestItem::DataByte(static_cast<int64_t>(index)))
        << index;
  for (const auto& [file, extent] : Session().fileList) {
    if (file == block) {
      EXPECT_EQ(extent->GetDataSource()->GetName(), L"copy");
    }
  }
  EXPECT_EQ(item.WriteToPFile(nullptr, nullptr, &offset, 1 << 20, &limitReached), 0);
  EXPECT_EQ(item.WriteImageToPFile(nullptr, 1, 2, 3, 4, 5), 0);
}

TEST_F(CUDFTransferItem2Test, AnswersTheTransferQueriesItOwns) {
  EXPECT_EQ(item.QueryB(0), 1);
  EXPECT_EQ(item.QueryB(1), 0);
  EXPECT_EQ(item.QueryD(), 1);
  EXPECT_EQ(item.CanWriteToPFile(), 1);
  EXPECT_EQ(item.SetUpSecurity(), 0);
  EXPECT_EQ(item.SetPreGap(33), 1);
  TrackInfoRecord record;
  item.GetTrackInfo(&record);
  EXPECT_EQ(record.Lengths[0], 33u);

  ASSERT_EQ(Prepare(), 0);
  EXPECT_EQ(item.GetTrackCount(), 0u);
  uint32_t length = 9;
  EXPECT_EQ(item.GetTrackLength(1, &length), 0);
  EXPECT_EQ(length, 9u);
  item.QueryCompilation(4);
  EXPECT_EQ(Compilation().calls.back(), "OptionChanged");
}

}  // namespace
