/*
 * Runs one table of ranges against two data sources of 5000 bytes, one that yields zeros and one
 * that reads part of a file, and compares what reaches the receiver.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "support/MemoryFile.h"
#include "support/CallRecordingReceiver.h"
#include "udf/model/CDummyDataSource.h"
#include "udf/model/CPFileDataSource.h"

namespace {

struct RangeCase {
  const char* name;
  int64_t offset;
  int64_t length;
  bool passes;
};

// Against a source of 5000 bytes.
const RangeCase kRanges[] = {
    {"inside", 1000, 3000, true},
    {"whole", 0, 5000, true},
    {"empty at the end", 5000, 0, true},
    {"empty beyond the end", 6000, 0, true},
    {"one byte past the end", 4000, 1001, false},
    {"starting past the end", 5001, 1, false},
    {"before the start", -1, 10, false},
    {"negative length", 10, -1, false},
};

TEST(CDummyDataSource, PassesZerosForRangesInsideOnly) {
  udf::CDummyDataSource source(5000);
  // An empty range passes even at 6000, whereas 4000 + 1001 = 5001 goes one byte too far.
  for (const RangeCase& c : kRanges) {
    SCOPED_TRACE(c.name);
    CallRecordingReceiver receiver;
    EXPECT_EQ(source.WriteRange(&receiver, c.offset, c.length), c.passes);
    // A refused range must deliver nothing. The length is cast only for a passing case, so -1
    // never becomes a huge size.
    const size_t expected = c.passes ? static_cast<size_t>(c.length) : 0;
    EXPECT_EQ(receiver.bytes, std::vector<uint8_t>(expected, 0));
  }
}

TEST(CDummyDataSource, IsAnUncuttableZeroRunFromNowhere) {
  udf::CDummyDataSource source(5000);
  CallRecordingReceiver receiver;
  EXPECT_TRUE(source.WriteAll(&receiver));
  // Pieces of at most 2048 bytes: 2048 + 2048 + 904 = 5000.
  EXPECT_EQ(receiver.calls, (std::vector<int64_t>{2048, 2048, 904}));
  EXPECT_EQ(source.GetSize(), 5000);
  EXPECT_EQ(source.GetName(), L"dummy");
  EXPECT_EQ(source.GetOrigin(), L"");
  EXPECT_EQ(source.Split(100), nullptr);
}

TEST(CPFileDataSource, PassesItsRangeOfTheFile) {
  std::vector<uint8_t> bytes(9000);
  // Neighbouring bytes differ, so a range that is shifted by one shows up.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13);
  MemoryFile file(bytes, L"/cache/data.bin");
  // The numbers are the begin and the end in the file, which gives the 5000 bytes the table counts
  // on.
  udf::CPFileDataSource source(&file, 4000, 9000, L"/host/a.txt");
  for (const RangeCase& c : kRanges) {
    SCOPED_TRACE(c.name);
    CallRecordingReceiver receiver;
    EXPECT_EQ(source.WriteRange(&receiver, c.offset, c.length), c.passes);
    std::vector<uint8_t> expected;
    // Offsets count from the source's begin: the case at 1000 reads file bytes 5000 to 7999.
    if (c.passes) expected.assign(bytes.begin() + 4000 + c.offset, bytes.begin() + 4000 + c.offset + c.length);
    EXPECT_EQ(receiver.bytes, expected);
  }
  CallRecordingReceiver all;
  EXPECT_TRUE(source.WriteAll(&all));
  EXPECT_EQ(all.bytes, std::vector<uint8_t>(bytes.begin() + 4000, bytes.end()));
  EXPECT_EQ(source.GetName(), L"/cache/data.bin");
  EXPECT_EQ(source.GetOrigin(), L"/host/a.txt");
  EXPECT_EQ(source.Split(100), nullptr);
}

}  // namespace
