/*
 * Checks how the pumps carry a file's bytes to a receiver and how a buffer is written to a file. A
 * MemoryFile notes the length of its reads and writes and can be told to fail, while a
 * CallRecordingReceiver keeps the bytes and the size of its calls. Together they show where a pump
 * stopped and what still went out. Failures are then looked up in the list behind ERRMyList(),
 * which the fixture empties around each case.
 */
#include "udf/FilePumps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/SystemError.h"
#include "support/ErrorEntries.h"
#include "support/MemoryFile.h"
#include "support/CallRecordingReceiver.h"

namespace {

// i * 7 alone repeats every 256 bytes; i / 509 breaks that, so a piece sent twice or in the wrong
// order is noticed. Byte 0 is 0, whereas byte 65536, the first of the second piece, is 0 + 128.
std::vector<uint8_t> Pattern(size_t count) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 509);
  return bytes;
}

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
  };
  const Case cases[] = {
      {"read error", 70000, platform::kErrorReadFault},
      {"short read", 70000, 0},
      {"read error in the first piece", 0, platform::kErrorReadFault},
  };
  const auto data = Pattern(200000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ERRMyList()->RemoveAll();
    MemoryFile file(data, L"/src/damaged.bin");
    file.failReadsFrom = c.failFrom;
    file.readError = c.error;
    CallRecordingReceiver receiver;

    // 150000 of the file's 200000 bytes are asked for, so the file's own end plays no part in the
    // short read.
    EXPECT_FALSE(udf::PumpFileToReceiver(&file, 150000, &receiver));

    const std::vector<uint8_t>& got = receiver.bytes;
    ASSERT_EQ(got.size(), 150000u);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + c.failFrom, data.begin()));
    EXPECT_TRUE(std::all_of(got.begin() + c.failFrom, got.end(), [](uint8_t b) { return b == 0; }));
    // The failing read is the last one: 70000 / 65536 + 1 gives 2 reads, 0 / 65536 + 1 gives 1.
    // The 4464 good bytes of the second piece are kept, and the zeros after them need no further
    // read.
    EXPECT_EQ(file.readLengths.size(), c.failFrom / 65536 + 1);

    const auto errors = ErrorEntries(*ERRMyList());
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
  // Calls count from 0, so the second piece is refused. 300000 bytes would take five reads; the
  // pump stops after two and adds no error of its own.
  receiver.refuseFromCall = 1;
  EXPECT_FALSE(udf::PumpFileToReceiver(&file, 300000, &receiver));
  EXPECT_EQ(file.readLengths.size(), 2u);
  EXPECT_EQ(ERRMyList()->GetCount(), 0u);
}

TEST_F(FilePumpsTest, ARangeStartsWhereTheFileIsPositioned) {
  const auto data = Pattern(5000);
  MemoryFile file(data);
  CallRecordingReceiver receiver;
  // The second number is the end of the range, not its length: 1000 to 4000 gives 3000 bytes.
  EXPECT_TRUE(udf::PumpFileRange(&file, 1000, 4000, &receiver));
  EXPECT_EQ(receiver.bytes, std::vector<uint8_t>(data.begin() + 1000, data.begin() + 4000));
}

TEST_F(FilePumpsTest, AFileThatCannotBePositionedFailsTheRangeWithAnError) {
  MemoryFile file(Pattern(5000), L"/src/gone.bin");
  file.seekError = platform::kErrorFileNotFound;
  CallRecordingReceiver receiver;
  EXPECT_FALSE(udf::PumpFileRange(&file, 1000, 4000, &receiver));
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
  // Counts of 0 and -1 succeed without a write, so the first call's write stays the sole one.
  EXPECT_EQ(file.writeLengths.size(), 1u);

  MemoryFile full({});
  full.writeLimit = 4000;
  // A write cut off at 4000 of 5000 bytes fails even before the file is given an error code.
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
