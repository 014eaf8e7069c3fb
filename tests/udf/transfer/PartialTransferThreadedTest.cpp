// Groups of structures streamed through partial transfer items to a host that reads 64 KiB
// windows on its own thread.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/SystemError.h"
#include "support/AlignPadding.h"
#include "support/DiskFileItem.h"
#include "support/ErrorEntries.h"
#include "support/SizedStructure.h"
#include "support/TemporaryFolder.h"
#include "udf/model/CFSStructureComposite.h"
#include "support/TestFileEntry.h"
#include "udf/model/CDummyDataSource.h"
#include "udf/model/CFSStructureFileExtent.h"
#include "udf/model/CFileItemDataSource.h"
#include "udf/transfer/CSerialisationProgress.h"
#include "udf/model/CStructureTree.h"
#include "udf/transfer/CUDFPartialTransferItem.h"

namespace {

// A window holds 32 blocks (65536 / 2048), so one read usually spans several structures or a part
// of a large one.
constexpr int64_t kBlock = 2048;
constexpr uint32_t kWindow = 65536;

// With i * 29 alone the bytes would repeat every 256 positions and hide a misplaced window. The i
// / 8191 term adds one every 8191 bytes, so bytes a whole 65536-byte window apart differ by 8 or
// 9. The seed keeps the files of one test apart.
std::string Pattern(size_t count, int seed) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i * 29 + seed + i / 8191);
  return bytes;
}

// What a SizedStructure of that size writes.
std::string SizedBytes(size_t count) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i);
  return bytes;
}

// Fails its write, quietly or with an exception, after passing some bytes.
class BrokenStructure : public udf::CFSStructureUDF {
 public:
  explicit BrokenStructure(bool throws) : CFSStructureUDF(L"Broken"), m_throws(throws) {}
  // The layout reserves a full block for it, while Write passes only 100 bytes before it fails.
  int64_t GetSize(const udf::IPositionManager&, int64_t) const override { return kBlock; }
  bool Write(const udf::IPositionManager&, udf::IDataReceiver& receiver, int64_t) override {
    receiver.Receive(std::string(100, 'b').data(), 100);
    if (m_throws) throw std::runtime_error("Error while serializing");
    return false;
  }

 private:
  bool m_throws;
};

// One group of structures, laid out one after the other in a composite, with the bytes a plain
// concatenation of their contents gives.
class Group {
 public:
  Group() : m_composite(new udf::CFSStructureComposite(&m_tree, L"Track", &progress)) {}

  // Puts the structure both in the composite and in m_members, the list that SetUp hands to the
  // transfer item, so the two keep the same order. The content is what the host should receive for
  // it. The structure is returned so that a test can split or question it later.
  template <class Structure>
  Structure* Add(Structure* structure, const std::string& content) {
    m_composite->Add(structure);
    m_members.push_back(structure);
    expected += content;
    return structure;
  }
  // Fills up to the next block boundary: after 300 bytes it adds 2048 - 300 = 1748 zeros. The
  // outer remainder turns a full block into 0 when the size is already a multiple of 2048.
  void AddPadding() { Add(new AlignPadding(kBlock), std::string((kBlock - expected.size() % kBlock) % kBlock, '\0')); }
  void AddZeros(int64_t count) {
    Add(new udf::CFSStructureFileExtent(nullptr, std::make_unique<udf::CDummyDataSource>(count), nullptr, 1, nullptr),
        std::string(count, '\0'));
  }
  // The expected content is passed separately from the item, so a test can ask for bytes that
  // differ from those in the file on disk.
  udf::CFSStructureFileExtent* AddFile(DiskFileItem& item, const std::string& content,
                                       const udf::CItemFileHolder::Shared& holder,
                                       udf::IFileEntryExtents* entry = nullptr) {
    auto source = std::make_unique<udf::CFileItemDataSource>(&item, 0, item.GetSize(), holder);
    return Add(new udf::CFSStructureFileExtent(nullptr, std::move(source), entry, 0, nullptr), content);
  }
  // Puts a tail that a split made right behind its head.
  void AddTail(udf::IFSStructureUDF* tail) {
    m_composite->Add(tail);
    m_members.push_back(tail);
  }
  // The item gets the addresses of the tree and the progress. The tests therefore declare the
  // group ahead of the item, so that the item is destroyed first.
  void SetUp(udf::CUDFPartialTransferItem& item) { item.SetUp(m_members, &m_tree, &progress, kBlock, false); }

  std::string expected;
  // The order of these members matters: progress takes the address of the tree, and the
  // constructor gives both to the composite, so they must be declared ahead of m_composite.
  udf::CStructureTree m_tree{kBlock};
  udf::CSerialisationProgress progress{&m_tree, kBlock};

 private:
  udf::CFSStructureComposite* m_composite;
  std::vector<udf::IFSStructureUDF*> m_members;
};

// Reads windows as a host does, until one comes back short or a read fails.
std::string ReadAll(CTransferWriteItem& item, int* lastAnswer = nullptr) {
  std::string received;
  std::vector<char> window(kWindow);
  uint32_t count = 0;
  int answer = 0;
  // An answer of 0 means that count bytes were delivered, and a window that is not full marks the
  // end. When the total is an exact multiple of the window, one more read is needed to find that
  // out. Through lastAnswer a caller can tell a short last window (0) from a read that failed.
  while ((answer = item.Read(window.data(), kWindow, &count)) == 0) {
    received.append(window.data(), count);
    if (count < kWindow) break;
  }
  if (lastAnswer) *lastAnswer = answer;
  return received;
}

class PartialTransferThreadedTest : public ::testing::Test {
 protected:
  // Several tests check the exact number of entries, so the list has to start out empty.
  void SetUp() override { ERRMyList()->RemoveAll(); }
  void TearDown() override { ERRMyList()->RemoveAll(); }

  std::unique_ptr<DiskFileItem> MakeFile(const std::string& name, const std::string& bytes,
                                         int64_t claimedSize = -1) {
    WriteFileBytes(m_folder.File(name), bytes);
    // A negative claimedSize takes the real length. A larger value than that makes an item that
    // promises bytes its file does not have.
    const int64_t size = claimedSize < 0 ? static_cast<int64_t>(bytes.size()) : claimedSize;
    // The name is widened character by character, which is right for plain ASCII names such as
    // those used here.
    return std::make_unique<DiskFileItem>(m_folder.WideFile(std::wstring(name.begin(), name.end())), size);
  }

  TemporaryFolder m_folder;
};

TEST_F(PartialTransferThreadedTest, AGroupReachesTheHostAsThePlainConcatenationOfItsParts) {
  // The big file has 1049353 bytes, 16 windows and 777 bytes more, and the small one is 4465 bytes
  // longer than a window. Both therefore cross window boundaries and end in the middle of a block.
  const std::string big = Pattern(1048576 + 777, 1);
  const std::string small = Pattern(70001, 2);
  auto bigItem = MakeFile("big.bin", big);
  auto smallItem = MakeFile("small.bin", small);
  auto holder = udf::CItemFileHolder::MakeShared();
  TestFileEntry bigEntry;

  Group group;
  group.Add(new SizedStructure(300, L"Descriptor"), SizedBytes(300));
  group.AddPadding();
  udf::CFSStructureFileExtent* bigHead = group.AddFile(*bigItem, big, holder, &bigEntry);
  // The split is asked for at byte 10241, one past a block boundary. Since expected holds the file
  // once, head and tail must join without a gap or an overlap.
  group.AddTail(bigHead->SplitAt(5 * kBlock + 1, group.m_tree, kBlock));
  group.AddPadding();
  group.AddZeros(5000);
  group.AddFile(*smallItem, small, holder);
  group.AddPadding();

  udf::CUDFPartialTransferItem item;
  group.SetUp(item);
  ASSERT_EQ(item.Start(), 0);
  int lastAnswer = 0;
  const std::string received = ReadAll(item, &lastAnswer);
  // The group comes to 551 blocks, or 1128448 bytes: 17 full windows and a last one of 14336
  // bytes. That short window still answers 0, and only the read after it gives -1.
  EXPECT_EQ(lastAnswer, 0);
  uint32_t count = 0;
  char after[16];
  EXPECT_EQ(item.Read(after, sizeof(after), &count), -1);
  EXPECT_EQ(item.End(), 0);

  ASSERT_EQ(received.size(), group.expected.size());
  EXPECT_TRUE(received == group.expected);
  EXPECT_EQ(group.progress.GetBytesWritten(), group.expected.size());
  EXPECT_EQ(group.progress.GetOpenStructureCount(), 0u);
  // After the end the item still goes by the name of the last structure, the closing padding.
  EXPECT_STREQ(item.GetName(), L"Padding");
  // Head and tail read through the same holder, so the file is opened once and not once for each
  // extent.
  EXPECT_EQ(bigItem->opens, 1);
  EXPECT_EQ(ErrorEntries(*ERRMyList()).size(), 0u);
}

// The track would come out the right length with zeros in it: only the error list tells.
TEST_F(PartialTransferThreadedTest, AHostFileShorterThanItsItemFailsTheTransferVisibly) {
  const std::string data = Pattern(200000, 3);
  auto item = MakeFile("shrunk.bin", data, 200010);
  auto holder = udf::CItemFileHolder::MakeShared();
  Group group;
  group.AddZeros(kBlock);
  // The item claims 200010 bytes and the file has 200000. The 10 missing bytes are expected as
  // zeros.
  group.AddFile(*item, data + std::string(10, '\0'), holder);
  // Taken before the structures behind the file are added: 2048 + 200010 = 202058 bytes should
  // arrive, and nothing of the padding or the zeros that follow.
  const size_t deliverable = group.expected.size();
  group.AddPadding();
  group.AddZeros(3 * kBlock);

  udf::CUDFPartialTransferItem transfer;
  group.SetUp(transfer);
  ASSERT_EQ(transfer.Start(), 0);
  const std::string received = ReadAll(transfer);
  transfer.End();

  EXPECT_EQ(received.size(), deliverable);
  EXPECT_TRUE(received == group.expected.substr(0, deliverable));
  const auto errors = ErrorEntries(*ERRMyList());
  ASSERT_FALSE(errors.empty());
  // The number of entries is left open, but each must carry the same code and name the file at
  // fault.
  for (const ErrorEntry& error : errors) {
    EXPECT_EQ(error.code, -65);
    EXPECT_EQ(error.detail, item->Path());
  }
}

TEST_F(PartialTransferThreadedTest, AHostFileThatVanishedBeforeTheTransferFailsIt) {
  auto item = MakeFile("vanished.bin", Pattern(100000, 4));
  auto holder = udf::CItemFileHolder::MakeShared();
  Group group;
  group.AddZeros(kBlock);
  group.AddFile(*item, Pattern(100000, 4), holder);
  group.AddZeros(kBlock);
  udf::CUDFPartialTransferItem transfer;
  group.SetUp(transfer);
  // The file goes away only after SetUp, so Start still succeeds and the loss shows up once the
  // file is to be read.
  std::remove(m_folder.File("vanished.bin").c_str());

  ASSERT_EQ(transfer.Start(), 0);
  const std::string received = ReadAll(transfer);
  transfer.End();

  // Unlike the file that is too short, a missing one is not replaced by zeros: just the block
  // ahead of it arrives.
  EXPECT_EQ(received, std::string(kBlock, '\0'));
  const auto errors = ErrorEntries(*ERRMyList());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].code, -65);
  EXPECT_EQ(errors[0].text, platform::SystemErrorMessage(platform::kErrorFileNotFound));
  EXPECT_EQ(errors[0].detail, item->Path());
}

// Bytes behind a failed structure would land at the sectors it should have filled.
TEST_F(PartialTransferThreadedTest, ProductionStopsAtTheFirstStructureThatFails) {
  for (bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "exception" : "false");
    ERRMyList()->RemoveAll();
    Group group;
    group.Add(new SizedStructure(kBlock), SizedBytes(kBlock));
    group.Add(new BrokenStructure(throws), std::string(100, 'b'));
    // Its expected content is empty because it must never be written; the write count below
    // confirms that.
    auto* behind = group.Add(new SizedStructure(kBlock), "");
    udf::CUDFPartialTransferItem transfer;
    group.SetUp(transfer);
    ASSERT_EQ(transfer.Start(), 0);
    const std::string received = ReadAll(transfer);
    transfer.End();

    // These are 2048 + 100 = 2148 bytes: what the broken structure passed on before failing still
    // reaches the host.
    EXPECT_TRUE(received == group.expected);
    EXPECT_EQ(behind->GetWriteCount(), 0);
    const auto errors = ErrorEntries(*ERRMyList());
    ASSERT_EQ(errors.size(), 1u);
    // A quiet false and an exception leave the same single entry, and the text of the exception
    // does not appear in it.
    EXPECT_EQ(errors[0].file, L"CUDFPartialTransferItem");
    EXPECT_EQ(errors[0].code, -2);
    EXPECT_EQ(errors[0].text, L"Internal error");
  }
}

TEST_F(PartialTransferThreadedTest, AGroupWithoutStructuresEndsAtTheFirstRead) {
  Group group;
  udf::CUDFPartialTransferItem transfer;
  group.SetUp(transfer);
  ASSERT_EQ(transfer.Start(), 0);
  std::vector<char> window(kWindow);
  uint32_t count = 0;
  // Whether production has already ended when the read comes is up to the threads: either
  // way the host gets no byte.
  const int answer = transfer.Read(window.data(), kWindow, &count);
  EXPECT_TRUE(answer == -1 || (answer == 0 && count == 0)) << answer << " " << count;
  transfer.End();
  EXPECT_EQ(ERRMyList()->GetCount(), 0u);
}

TEST_F(PartialTransferThreadedTest, AHostThatEndsEarlyGetsNoErrorForIt) {
  auto item = MakeFile("long.bin", Pattern(1000000, 5));
  Group group;
  // The content is left empty because this test never compares against expected.
  group.AddFile(*item, "", udf::CItemFileHolder::MakeShared());
  group.AddZeros(100000);
  udf::CUDFPartialTransferItem transfer;
  group.SetUp(transfer);
  ASSERT_EQ(transfer.Start(), 0);
  std::vector<char> window(kWindow);
  uint32_t count = 0;
  EXPECT_EQ(transfer.Read(window.data(), kWindow, &count), 0);
  EXPECT_EQ(count, kWindow);
  // The host has taken 65536 of 1100000 bytes. End has to give up the rest and still answer 0.
  EXPECT_EQ(transfer.End(), 0);
  EXPECT_EQ(ERRMyList()->GetCount(), 0u);
}

}  // namespace
