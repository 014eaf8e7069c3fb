/*
 * Checks the text of a progress line directly, then what a bar writes to a stream kept in memory.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "host/ProgressBar.h"

namespace {

TEST(ProgressBar, LineShowsPercentageBytesAndRate) {
  EXPECT_EQ(ProgressBar::Line(512ull << 20, 1ull << 30, 2.0),
            " 50% [###############               ] 512.0 MiB of 1.0 GiB  256.0 MiB/s");
  // A total of zero counts as complete, and no rate is shown for zero seconds.
  EXPECT_EQ(ProgressBar::Line(0, 0, 0.0), "100% [##############################] 0 B of 0 B  ");
  EXPECT_EQ(FormatBytes(1023), "1023 B");
  EXPECT_EQ(FormatBytes(1536), "1.5 KiB");
}

TEST(ProgressBar, FinishEndsTheLine) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&text, &size);
  ProgressBar bar(stream, 100);
  bar.Update(10);
  bar.Update(20);  // within the redraw interval: not drawn
  bar.Finish(100);
  // The stream must be closed before text and size are read, and the buffer is then the caller's
  // to free.
  std::fclose(stream);
  const std::string written(text, size);
  std::free(text);
  EXPECT_EQ(written.find("\r 10%"), 0u) << written;
  EXPECT_EQ(written.find(" 20%"), std::string::npos) << written;
  EXPECT_NE(written.find("\r100%"), std::string::npos) << written;
  EXPECT_EQ(written.back(), '\n');
}

}  // namespace
