/*
 * Sets fields and flags on a test file item and reads them back through its getters: times, the
 * hidden bit, type answers and KVL settings. A last case checks the name buffers, whose length
 * counts bytes, not characters, and whose encoding is a plain number. The item and the buffers
 * share no state.
 */
#include <gtest/gtest.h>


#include "support/TestFileItem.h"
#include "udfgen/CISO9660FileSystemNameConstant.h"
#include "udfgen/CJolietFileSystemNameConstant.h"
#include "udfgen/CNameBufferTemplate.h"

namespace {

TEST(CFileSystemItem, EveryTimeDefaultsToTheItemsBrokenDownTime) {
  TestFileItem item;
  // Broken-down time counts years from 1900 and months from 0, so 124 and 1 mean February 2024,
  // while CPortableTime below takes 2024 and 2.
  item.time.tm_year = 2024 - 1900;
  item.time.tm_mon = 1;
  item.time.tm_mday = 29;
  item.time.tm_hour = 13;
  item.time.tm_min = 14;
  item.time.tm_sec = 15;
  item.time.tm_isdst = -1;
  CPortableTime expected(2024, 2, 29, 13, 14, 15, -1);
  // Rules out a failed conversion first, because two invalid times might compare equal.
  ASSERT_NE(expected.GetTime(), -1);
  for (const CPortableTime& time : {item.GetTime(), item.GetTime10(), item.GetTime11(), item.GetTime12(),
                                     item.GetTime13(), item.GetTime14(), item.GetTime15()}) {
    EXPECT_EQ(time, expected);
  }
}

TEST(CFileSystemItem, HiddenIsBit0x4000) {
  TestFileItem item;
  EXPECT_EQ(IsItemHidden(&item), 0);
  item.attributes = 0x4000 | 0x10;
  EXPECT_EQ(IsItemHidden(&item), 1);
  // 0xBFFF has all the low 16 bits but 0x4000, so no other bit among them may count as hidden.
  item.attributes = 0xBFFF;
  EXPECT_EQ(IsItemHidden(&item), 0);
}

TEST(CISO9660Item, AnswersItsOwnTypeOnly) {
  TestFileItem item;
  EXPECT_EQ(item.IsKindOf(5), 1);
  EXPECT_EQ(item.IsKindOf(237), 0);
  EXPECT_EQ(item.IsType(5), 1);
}

TEST(CFileItem, DataMarksAndTechnologyFlags) {
  TestFileItem item;
  EXPECT_EQ(item.SetDataMark(0), 2u);
  EXPECT_EQ(item.SetDataMark(7), 1u);
  // Of 0 to 3 only 1 and 2 count as set. The loop leaves mode 3 behind, which the copy is checked
  // for below.
  for (auto [mode, set] : {std::pair{0u, false}, {1u, true}, {2u, true}, {3u, false}}) {
    item.SetKVLMode(mode);
    EXPECT_EQ(item.IsKVLModeSet(), set) << mode;
  }
  item.SetKVLKeyFlag(1);
  item.SetKVLDigestFlag(1);
  TestFileItem copy(item);
  EXPECT_EQ(copy.GetKVLKeyFlag(), 1);
  EXPECT_EQ(copy.GetKVLDigestFlag(), 1);
  EXPECT_EQ(copy.GetKVLMode(), 3u);
  EXPECT_EQ(item.GetFixedStartBlock(), -1);
  EXPECT_EQ(item.GetRecordedLengthOverride(), -1);
}

TEST(NameBuffers, LengthsAndEncodings) {
  CConstFileSystemNameBuffer narrow("README.TXT;1");
  EXPECT_EQ(narrow.GetLength(), 12u);
  EXPECT_EQ(narrow.GetEncoding(), 0u);
  CConstFileSystemNameBuffer copy(narrow);
  // Compares pointers, not text: the copy has to refer to the same bytes instead of duplicating
  // them.
  EXPECT_EQ(copy.GetData(), narrow.GetData());

  CISO9660FileSystemNameConstant parent(0x01);
  EXPECT_EQ(parent.GetLength(), 1u);
  EXPECT_EQ(parent.GetData()[0], 0x01);

  CJolietFileSystemNameConstant joliet(0x01);
  // One character takes two bytes, high byte first, so 0x01 becomes 00 01.
  ASSERT_EQ(joliet.GetLength(), 2u);
  EXPECT_EQ(joliet.GetData()[0], 0x00);
  EXPECT_EQ(joliet.GetData()[1], 0x01);
  EXPECT_EQ(joliet.GetEncoding(), 1u);

  // The string is a temporary that ends with this statement, so the buffer has to keep hold of the
  // characters itself.
  CNameBufferTemplate<char, 2> held(CBasicString<char>("VIDEO_TS"));
  EXPECT_EQ(held.GetLength(), 8u);
  EXPECT_EQ(held.GetEncoding(), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(held.GetData()), 8), "VIDEO_TS");
  EXPECT_EQ(held.IsBigEndianUnicode(), 0);
}

}  // namespace
