#include <gtest/gtest.h>

#include <vector>

#include "support/RecordingReceiver.h"
#include "udf/model/WriteZeros.h"

namespace {

TEST(WriteZeros, PassesZerosInChunksOfAtMost2048Bytes) {
  struct Case {
    int64_t count;
    std::vector<int64_t> chunks;
  };
  const Case cases[] = {
      {5000, {2048, 2048, 904}}, {2048, {2048}}, {2049, {2048, 1}}, {1, {1}}, {0, {}},
  };
  for (const Case& c : cases) {
    RecordingReceiver receiver;
    EXPECT_TRUE(udf::WriteZeros(receiver, c.count)) << c.count;
    EXPECT_EQ(receiver.chunks, c.chunks) << c.count;
    EXPECT_EQ(receiver.GetBuffer(),
              std::vector<unsigned char>(static_cast<size_t>(c.count), 0));
  }
}

TEST(WriteZeros, FailsANegativeCountWithoutPassingAnything) {
  for (const int64_t count : {int64_t{-1}, int64_t{-5000}}) {
    RecordingReceiver receiver;
    EXPECT_FALSE(udf::WriteZeros(receiver, count)) << count;
    EXPECT_TRUE(receiver.chunks.empty()) << count;
  }
}

TEST(WriteZeros, StopsAtTheFirstChunkRefused) {
  RecordingReceiver receiver(1);
  EXPECT_FALSE(udf::WriteZeros(receiver, 5000));
  EXPECT_EQ(receiver.chunks, (std::vector<int64_t>{2048, 2048}));
}

}  // namespace
