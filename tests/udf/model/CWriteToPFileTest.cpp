/*
 * Checks a sink that appends each piece it receives to a file, counts the bytes done and shows
 * progress in blocks. MemoryFile takes the bytes, and CountingProgress records what was shown and
 * can ask for an abort.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/MemoryFile.h"
#include "udf/model/CWriteToPFile.h"
#include "udfgen/CDummyProgress.h"

namespace {

class CountingProgress : public CDummyProgress {
 public:
  int IsAborted() override { return aborted; }
  int SetProgress(uint32_t done, uint32_t total) override {
    shown.emplace_back(done, total);
    return 0;
  }
  int aborted = 0;
  std::vector<std::pair<uint32_t, uint32_t>> shown;
};

TEST(CWriteToPFile, CopiesAndShowsBlocksDoneAfterEachPiece) {
  MemoryFile file({});
  CountingProgress progress;
  // The sink starts with 2048 of 8192 bytes already done, so the two pieces bring it to 2 and then
  // 3 of 4 blocks.
  CWriteToPFile sink(&file, 2048, 4 * 2048, 2048, &progress, &progress);
  std::vector<uint8_t> piece(2048, 7);
  EXPECT_TRUE(sink.Receive(piece.data(), 2048));
  EXPECT_TRUE(sink.Receive(piece.data(), 2048));
  EXPECT_EQ(file.Bytes(), std::vector<uint8_t>(4096, 7));
  EXPECT_EQ(progress.shown, (std::vector<std::pair<uint32_t, uint32_t>>{{2, 4}, {3, 4}}));
  EXPECT_EQ(sink.GetBytesDone(), 3 * 2048);
}

TEST(CWriteToPFile, StopsOnAbortAndOnAShortWrite) {
  std::vector<uint8_t> piece(100, 1);
  MemoryFile file({});
  CountingProgress progress;
  progress.aborted = 1;
  CWriteToPFile aborted(&file, 0, 100, 2048, &progress, &progress);
  EXPECT_FALSE(aborted.Receive(piece.data(), 100));
  EXPECT_TRUE(file.Bytes().empty());

  MemoryFile full({});
  // The write falls short of the 100 bytes, so Receive fails and the count stays at 0. Null
  // progress pointers are accepted.
  full.writeLimit = 50;
  full.writeError = 112;
  CWriteToPFile shortWrite(&full, 0, 100, 2048, nullptr, nullptr);
  EXPECT_FALSE(shortWrite.Receive(piece.data(), 100));
  EXPECT_EQ(shortWrite.GetBytesDone(), 0);
}

}  // namespace
