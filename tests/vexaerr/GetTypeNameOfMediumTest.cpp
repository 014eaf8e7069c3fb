/*
 * Checks the names given to disc media, for the entries of kDiscMedia as well as for fixed values.
 * The tests go through NameOf, which also checks that the returned count equals the length of the
 * text. A value that is not one listed medium gives a text with its number in hexadecimal.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "vexaerr/GetTypeNameOfMedium.h"

namespace {

std::wstring NameOf(uint32_t medium, uint32_t length = 256) {
  // Without a terminator from the call, the text would run on into the # characters and the count
  // would not match.
  std::wstring buffer(length, L'#');
  const uint32_t written =
      GetTypeNameOfMedium(static_cast<DISC_MEDIA_TYPE>(medium), buffer.data(), length);
  EXPECT_EQ(written, std::wcslen(buffer.c_str()));
  return buffer.c_str();
}

TEST(GetTypeNameOfMedium, EveryMediumIsOneBitWithANameOfItsOwn) {
  std::set<std::wstring> names;
  uint32_t bits = 0;
  for (const DiscMedium& medium : kDiscMedia) {
    // Clearing the lowest set bit must leave nothing: 0x3000 & 0x2FFF gives 0x2000, so a value
    // with two bits would fail.
    EXPECT_EQ(medium.type & (medium.type - 1), 0u) << medium.type;
    EXPECT_EQ(bits & medium.type, 0u) << medium.type;
    bits |= medium.type;
    EXPECT_EQ(NameOf(medium.type), medium.name);
    EXPECT_TRUE(names.insert(medium.name).second) << medium.type;
  }
}

TEST(GetTypeNameOfMedium, NamesOfMediaTheLayoutRulesSingleOut) {
  struct Case {
    uint32_t medium;
    const wchar_t* name;
  } cases[] = {{0x1000, L"CD-R"},      {0x2000, L"CD-RW"},       {0x4, L"DVD-R"},
               {0x10, L"DVD+R"},       {0x2, L"DVD-RW"},         {0x8, L"DVD+RW"},
               {0x40, L"DVD-RAM"},     {0x8000, L"DVD-R DL"},    {0x800, L"DVD-RW DL"},
               {0x40000, L"DVD+R DL"}, {0x200000, L"BD-R"},      {0x800000, L"BD-R DL"},
               {0x400000, L"BD-RE"},   {0x1000000, L"BD-RE DL"}, {0x10000000, L"HD DVD-RAM"}};
  for (const Case& c : cases) EXPECT_EQ(NameOf(c.medium), c.name) << c.medium;
}

TEST(GetTypeNameOfMedium, ValuesThatNameNoMediumSayUnknown) {
  EXPECT_EQ(NameOf(0x80), L"Unknown (0x80)");
  EXPECT_EQ(NameOf(0), L"Unknown (0x0)");
  // Joins the bits of CD-R and CD-RW; a mask of two media has no name.
  EXPECT_EQ(NameOf(0x3000), L"Unknown (0x3000)");
}

TEST(GetTypeNameOfMedium, NamesAreCutToTheBuffer) {
  // Four elements hold three characters and the terminator.
  EXPECT_EQ(NameOf(0x10000000, 4), L"HD ");
  EXPECT_EQ(GetTypeNameOfMedium(kMediumBdR, nullptr, 10), 0u);
}

}  // namespace
