#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "host/SessionAppendFile.h"
#include "support/TemporaryFolder.h"

namespace {

// Bytes go after the old end; a session that is not committed is cut off again, so the earlier
// sessions are all that remains; an image that changed since it was read is not written.
TEST(SessionAppendFile, WritesAfterTheEndAndCutsBackUnlessCommitted) {
  TemporaryFolder folder;
  const std::string image = (std::filesystem::path(folder.Path()) / "image.udf").string();
  WriteFileBytes(image, "earlier");
  {
    SessionAppendFile appended(image, 7);
    ASSERT_TRUE(appended.IsOpen());
    ASSERT_TRUE(appended.Output().WriteAt("later", 5, 0));
    EXPECT_EQ(ReadFileBytes(image), "earlierlater");
  }
  EXPECT_EQ(ReadFileBytes(image), "earlier");
  {
    SessionAppendFile appended(image, 7);
    ASSERT_TRUE(appended.Output().WriteAt("new", 3, 2));
    ASSERT_TRUE(appended.Commit(6));
  }
  EXPECT_EQ(ReadFileBytes(image), std::string("earlier\0\0new\0", 13));
  SessionAppendFile stale(image, 7);
  EXPECT_FALSE(stale.IsOpen());
  EXPECT_EQ(stale.Error(), ESTALE);
}

}  // namespace
