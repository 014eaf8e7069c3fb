/*
 * Checks the clone of a name buffer: it owns its bytes, keeps two zero bytes after them and can
 * grow by a suffix. AppendSuffix answers whether it added anything, and the length that GetLength
 * reports leaves out the zero bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "udf/model/CCloneFileSystemNameBuffer.h"
#include "udfgen/CConstFileSystemNameBuffer.h"

namespace {

using udf::CCloneFileSystemNameBuffer;

TEST(CCloneFileSystemNameBuffer, KeepsItsOwnCopyFollowedByTwoZeroBytes) {
  unsigned char bytes[] = {0, 'a', 0xD8, 0x3D, 0xDE, 0x00};
  const CConstFileSystemNameBuffer source(bytes, sizeof bytes, 1);
  const CCloneFileSystemNameBuffer clone(&source);
  // A clone that shared the source's bytes would now show 'z'.
  bytes[1] = 'z';
  ASSERT_EQ(clone.GetLength(), 6u);
  EXPECT_EQ(clone.GetEncoding(), 1u);
  EXPECT_EQ(clone.GetData()[1], 'a') << "the source's later changes do not reach the copy";
  EXPECT_EQ(clone.GetData()[6], 0);
  EXPECT_EQ(clone.GetData()[7], 0);
  // Answers 0 although the encoding is 1, so the 16-bit text has to be recognised by GetEncoding.
  EXPECT_EQ(clone.IsBigEndianUnicode(), 0);
}

// No source gives encoding 3, while an empty source passes on its own encoding 0. Either way
// GetData is null, so a reader must look at the length first.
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

// README becomes READMEKV, readme.txt readme.txtkv; the case follows the last character.
TEST(CCloneFileSystemNameBuffer, AppendsASuffixInTheNamesEncodingAndCase) {
  struct Case {
    std::string name;
    uint32_t encoding;
    std::string expected;
  };
  auto wide = [](const std::string& text) {
    std::string bytes;
    // The zero byte is made as a string because adding '\0' and the character directly would be
    // integer arithmetic.
    for (char character : text) bytes += std::string(1, '\0') + character;
    return bytes;
  };
  // The name a.B1 ends in a digit, which is not upper case, so the suffix stays as given.
  for (const Case& c : {Case{"README", 0, "READMEKV"}, Case{"readme.txt", 0, "readme.txtkv"},
                        Case{wide("README"), 1, wide("READMEKV")},
                        Case{wide("a.B1"), 1, wide("a.B1kv")}}) {
    const CConstFileSystemNameBuffer source(reinterpret_cast<const unsigned char*>(c.name.data()),
                                            static_cast<uint32_t>(c.name.size()), c.encoding);
    CCloneFileSystemNameBuffer clone(&source);
    ASSERT_TRUE(clone.AppendSuffix("kv", true)) << c.expected;
    ASSERT_EQ(clone.GetLength(), c.expected.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(clone.GetData()), clone.GetLength()),
              c.expected);
    EXPECT_EQ(clone.GetData()[clone.GetLength()], 0) << "still followed by zero bytes";
    EXPECT_EQ(clone.GetData()[clone.GetLength() + 1], 0);
  }
}

TEST(CCloneFileSystemNameBuffer, LeavesAnEmptyNameOrAnotherEncodingUnchanged) {
  CCloneFileSystemNameBuffer ofNull(nullptr);
  EXPECT_FALSE(ofNull.AppendSuffix("kv", true));
  EXPECT_EQ(ofNull.GetLength(), 0u);
  const unsigned char bytes[] = {'a', 'b'};
  const CConstFileSystemNameBuffer source(bytes, sizeof bytes, 2);
  CCloneFileSystemNameBuffer other(&source);
  // Two bytes that look like text are still refused in encoding 2, and the length stays 2.
  EXPECT_FALSE(other.AppendSuffix("kv", true));
  EXPECT_EQ(other.GetLength(), 2u);
}

}  // namespace
