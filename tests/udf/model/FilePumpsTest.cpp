/*
 * Drives the pump functions between a MemoryFile and two kinds of receiver: one that is handed
 * finished pieces, and one that lends its own space for the file to be read into. The tests
 * compare the bytes that arrive, the sizes of the reads and the entries left in the error list.
 * That list is reached through ERRMyList() and outlives a test, so the fixture empties it before
 * and after each one.
 */
#include "udf/model/FilePumps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/SystemError.h"
#include "support/ErrorEntries.h"
#include "support/MemoryFile.h"
#include "support/CallRecordingReceiver.h"
#include "udf/model/ILendingReceiver.h"

namespace {

// The i / 509 term keeps pieces distinguishable, since i * 7 alone repeats every 256 bytes. Byte 0
// is 0, while byte 65536 is 128, so a piece sent twice or out of order shows up.
std::vector<uint8_t> Pattern(size_t count) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 509);
  return bytes;
}

// Lends windows of a fixed size, like the host's reads, and keeps what was put into them.
class LendingReceiver : public CallRecordingReceiver, public udf::ILendingReceiver {
 public:
  explicit LendingReceiver(uint32_t window) : m_window(window) {}

  size_t refuseFromLoan = SIZE_MAX;
  size_t loans = 0;

  bool LendSpace(void** space, uint32_t* room) override {
    // Counts refused requests too. With refuseFromLoan at 1, the first loan is granted and the
    // second refused.
    if (loans++ >= refuseFromLoan) return false;
    // The filler is not zero, so lent bytes that the pump neither fills nor clears are visible in
    // the result.
    m_space.assign(m_window, 0xEE);
    *space = m_space.data();
    *room = m_window;
    return true;
  }
  void TakeBackSpace(uint32_t used) override { bytes.insert(bytes.end(), m_space.begin(), m_space.begin() + used); }

 private:
  uint32_t m_window;
  std::vector<uint8_t> m_space;
};

class FilePumpsTest : public ::testing::Test {
 protected:
  void SetUp() override { ERRMyList()->RemoveAll(); }
  void TearDown() override { ERRMyList()->RemoveAll(); }
};

TEST_F(FilePumpsTest, FileDataGoesOutInPiecesOf64KiB) {
  const auto data = Pattern(2 * 65536 + 100);
  MemoryFile file(data);
  CallRecordingReceiver receiver;
  EXPECT_TRUE(udf::PumpFileToReceiver(&file, static_cast<int64_t>(data.size()), &receiver));
  // 131172 bytes make two full pieces and a rest of 100.
  EXPECT_EQ(receiver.calls, (std::vector<int64_t>{65536, 65536, 100}));
  EXPECT_EQ(receiver.bytes, data);
  EXPECT_EQ(ERRMyList()->GetCount(), 0u);
}

TEST_F(FilePumpsTest, NothingToPumpReadsNothing) {
  MemoryFile file(Pattern(10));
  CallRecordingReceiver receiver;
  EXPECT_TRUE(udf::PumpFileToReceiver(&file, 0, &receiver));
  EXPECT_TRUE(file.readLengths.empty());
  EXPECT_TRUE(receiver.calls.empty());
}

// A failed or short read must not pass for the file's data; zeros keep the later offsets.
TEST_F(FilePumpsTest, AFailedOrShortReadGoesOutAsZerosAndFails) {
  struct Case {
    const char* name;
    uint64_t failFrom;
    uint32_t error;
    bool lending;
  };
  const Case cases[] = {
      {"read error", 70000, platform::kErrorReadFault, false},
      {"short read", 70000, 0, false},
      {"read error in the first piece", 0, platform::kErrorReadFault, false},
      {"read error into lent space", 70000, platform::kErrorReadFault, true},
      {"short read into lent space", 70000, 0, true},
  };
  // The file is longer than the 150000 bytes pumped, so a short read comes from failReadsFrom and
  // not from the file's end.
  const auto data = Pattern(200000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ERRMyList()->RemoveAll();
    MemoryFile file(data, L"/src/damaged.bin");
    file.failReadsFrom = c.failFrom;
    file.readError = c.error;
    // The window is smaller than 64 KiB, so with lent space the reads follow the room offered.
    LendingReceiver receiver(30000);
    udf::IDataReceiver* target = &receiver;
    CallRecordingReceiver plain;
    if (!c.lending) target = &plain;

    EXPECT_FALSE(udf::PumpFileToReceiver(&file, 150000, target));

    const std::vector<uint8_t>& got = c.lending ? receiver.bytes : plain.bytes;
    ASSERT_EQ(got.size(), 150000u);
    // Bytes delivered before the failure are kept, even inside the failing piece. With windows of
    // 30000 the third read starts at 60000, and its first 10000 bytes still count.
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + c.failFrom, data.begin()));
    EXPECT_TRUE(std::all_of(got.begin() + c.failFrom, got.end(), [](uint8_t b) { return b == 0; }));
    // Reading stops at the failure, and the rest goes out as zeros without touching the file. For
    // 70000 that is 3 reads with lent space (70000 / 30000 + 1) and 2 without (70000 / 65536 + 1).
    const size_t readsUpToFailure = c.lending ? c.failFrom / 30000 + 1 : c.failFrom / 65536 + 1;
    EXPECT_EQ(file.readLengths.size(), readsUpToFailure);

    const auto errors = ErrorEntries(*ERRMyList());
    // One entry for the whole file, however many zeroed pieces follow.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, L"CFileItemDataSource");
    EXPECT_EQ(errors[0].line, 107);
    EXPECT_EQ(errors[0].code, -65);
    EXPECT_EQ(errors[0].detail, L"/src/damaged.bin");
    EXPECT_FALSE(errors[0].text.empty());
  }
}

TEST_F(FilePumpsTest, AReceiverThatRefusesStopsThePumpAtOnce) {
  MemoryFile file(Pattern(300000));
  CallRecordingReceiver receiver;
  receiver.refuseFromCall = 1;
  EXPECT_FALSE(udf::PumpFileToReceiver(&file, 300000, &receiver));
  // The second piece had to be read before it could be offered and refused; no third read follows.
  EXPECT_EQ(file.readLengths.size(), 2u);

  LendingReceiver lending(65536);
  lending.refuseFromLoan = 1;
  EXPECT_FALSE(udf::PumpFileToReceiver(&file, 300000, &lending));
  EXPECT_EQ(lending.bytes.size(), 65536u);
  // A refusal is the receiver's own decision, so the pump returns false without adding an entry.
  EXPECT_EQ(ERRMyList()->GetCount(), 0u);
}

TEST_F(FilePumpsTest, LentSpaceIsFilledStraightFromTheFile) {
  const auto data = Pattern(100000);
  MemoryFile file(data);
  LendingReceiver receiver(65536);
  EXPECT_TRUE(udf::PumpFileToReceiver(&file, 100000, &receiver));
  EXPECT_EQ(receiver.bytes, data);
  EXPECT_TRUE(receiver.calls.empty());
  // The second loan again offers 65536 bytes, but the read is limited to the 34464 that remain.
  EXPECT_EQ(file.readLengths, (std::vector<uint32_t>{65536, 100000 - 65536}));
}

TEST_F(FilePumpsTest, ARangeStartsWhereTheFileIsPositioned) {
  const auto data = Pattern(5000);
  MemoryFile file(data);
  CallRecordingReceiver receiver;
  EXPECT_TRUE(udf::PumpFileRange(&file, 1000, 4000, &receiver));
  // The last position is exclusive: 1000 to 4000 gives 3000 bytes.
  EXPECT_EQ(receiver.bytes, std::vector<uint8_t>(data.begin() + 1000, data.begin() + 4000));
}

TEST_F(FilePumpsTest, AFileThatCannotBePositionedFailsTheRangeWithAnError) {
  MemoryFile file(Pattern(5000), L"/src/gone.bin");
  file.seekError = platform::kErrorFileNotFound;
  CallRecordingReceiver receiver;
  EXPECT_FALSE(udf::PumpFileRange(&file, 1000, 4000, &receiver));
  // Unlike a failed read, a failed seek sends no zeros; the receiver is not called at all.
  EXPECT_TRUE(receiver.calls.empty());
  const auto errors = ErrorEntries(*ERRMyList());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text, platform::SystemErrorMessage(platform::kErrorFileNotFound));
  EXPECT_EQ(errors[0].detail, L"/src/gone.bin");
}

TEST_F(FilePumpsTest, WritePFileAllWritesEverythingOrFails) {
  const auto data = Pattern(5000);
  MemoryFile file({});
  EXPECT_TRUE(udf::WritePFileAll(&file, data.data(), 5000));
  EXPECT_EQ(file.Bytes(), data);
  EXPECT_TRUE(udf::WritePFileAll(&file, data.data(), 0));
  EXPECT_TRUE(udf::WritePFileAll(&file, data.data(), -1));
  // Lengths 0 and -1 succeed without a write, so the count stays at the one real write.
  EXPECT_EQ(file.writeLengths.size(), 1u);

  MemoryFile full({});
  // A write that takes 4000 of 5000 bytes is a failure even when no system error is set.
  full.writeLimit = 4000;
  EXPECT_FALSE(udf::WritePFileAll(&full, data.data(), 5000));
  full.writeError = platform::kErrorDiskFull;
  EXPECT_FALSE(udf::WritePFileAll(&full, data.data(), 5000));
}

TEST_F(FilePumpsTest, APathOfNoFileIsEmpty) {
  MemoryFile file({}, L"/a/b");
  EXPECT_EQ(udf::GetPFilePath(&file), L"/a/b");
  EXPECT_EQ(udf::GetPFilePath(nullptr), L"");
}

}  // namespace
