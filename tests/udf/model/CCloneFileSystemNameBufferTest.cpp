#include <gtest/gtest.h>

#include <cstdint>

#include "udf/model/CCloneFileSystemNameBuffer.h"
#include "udfgen/CConstFileSystemNameBuffer.h"

namespace {

using udf::CCloneFileSystemNameBuffer;

TEST(CCloneFileSystemNameBuffer, KeepsItsOwnCopyFollowedByTwoZeroBytes) {
  unsigned char bytes[] = {0, 'a', 0xD8, 0x3D, 0xDE, 0x00};
  const CConstFileSystemNameBuffer source(bytes, sizeof bytes, 1);
  const CCloneFileSystemNameBuffer clone(&source);
  bytes[1] = 'z';
  ASSERT_EQ(clone.GetLength(), 6u);
  EXPECT_EQ(clone.GetEncoding(), 1u);
  EXPECT_EQ(clone.GetData()[1], 'a') << "the source's later changes do not reach the copy";
  EXPECT_EQ(clone.GetData()[6], 0);
  EXPECT_EQ(clone.GetData()[7], 0);
  EXPECT_EQ(clone.IsBigEndianUnicode(), 0);
}

TEST(CCloneFileSystemNameBuffer, CopiesNothingIntoAnEmptyCopy) {
  const CCloneFileSystemNameBuffer ofNull(nullptr);
  EXPECT_EQ(ofNull.GetLength(), 0u);
  EXPECT_EQ(ofNull.GetEncoding(), 3u);
  EXPECT_EQ(ofNull.GetData(), nullptr);

  const CConstFileSystemNameBuffer empty("");
  const CCloneFileSystemNameBuffer ofEmpty(&empty);
  EXPECT_EQ(ofEmpty.GetLength(), 0u);
  EXPECT_EQ(ofEmpty.GetEncoding(), 0u);
  EXPECT_EQ(ofEmpty.GetData(), nullptr);
}

}  // namespace
