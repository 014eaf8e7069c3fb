#include <gtest/gtest.h>

#include <string>

#include "kelvane/services/CPasswordQuality.h"

namespace {

using PasswordQuality::CPasswordQuality;

CPasswordQuality SetUpQuality() {
  CPasswordQuality quality;
  quality.InitClasses(16);
  return quality;
}

std::u16string Spaces(size_t n) { return std::u16string(n, u' '); }

// Variety r = (sizes of the classes used) / 95; length factor L = n / 60 up to 1; F = r when
// L <= r, else (r + L) / 2; Q1 = S F / 160, Q2 = Q1 16 / n.
double Q1(double sum, double classSizes, double length) {
  const double r = classSizes / 95, l = length < 60 ? length / 60 : 1.0;
  return sum * (l <= r ? r : (r + l) / 2) / 160;
}

TEST(PasswordQuality, ScoreTable) {
  const std::u16string twelve = u"aA*!(0#\"bB+,";    // one of each class, then four again
  const std::u16string sixteen = u"aA*!(0#\"bB+,)1$'";  // two of each class, none repeated
  const std::u16string emoji = u"\U0001F600";           // two code units, no class
  struct Case {
    const char* name;
    std::u16string password;
    int32_t longFlag;
    double quality;
    uint32_t level;
  };
  const Case cases[] = {
      {"one digit", u"1", 0, 10 * (10.0 / 95) / 160, 0},
      {"two of each class", sixteen, 0, 1.0, 2},
      {"two of each class, rated per length", sixteen, 1, 1.0, 2},
      // 12 characters of weight 10 over 20 code units: Q1 = 0.75, Q2 = 0.6 exactly.
      {"Q2 at the level-1 threshold", twelve + Spaces(8), 1, 0.6, 1},
      {"same, rated per reference length", twelve + Spaces(8), 0, 0.75, 2},
      {"Q2 at the level-2 threshold", sixteen.substr(0, 14) + Spaces(6), 1, 0.7, 2},
      {"Q1 capped at 1", sixteen + u"cC", 0, 1.0, 2},
      {"longer than 16 with the flag", sixteen + u"cC", 1, 180.0 / 180, 2},
      // The fourth "a": run of the class (-2), three neighbours at distance 0 (-2), last two of
      // the history the same class (-2), third repeat (-2): weight 2.
      {"four times the same letter", u"aaaa", 0, Q1(32, 26, 4), 0},
      {"neighbours in the class", u"abcd", 0, Q1(34, 26, 4), 0},
      {"neighbours across the end of the class", u"xyza", 0, Q1(34, 26, 4), 0},
      {"letters four apart are no neighbours", u"aeim", 0, Q1(36, 26, 4), 0},
      // "1" and "!" differ only in bit 4 and share a repetition counter.
      {"shared repetition counter", u"1!1!", 0, Q1(38, 16, 4), 0},
      {"no shared counter", u"1!2?", 0, Q1(40, 16, 4), 0},
      {"acute accent is a class character", u"\u00B4", 0, Q1(10, 4, 1), 0},
      // Spaces and letters outside ASCII add nothing but lengthen the password.
      {"space and non-ASCII letter", u"1 \u00E9", 0, Q1(10, 10, 3), 0},
      {"long with spaces", u"1" + Spaces(16), 1, Q1(10, 10, 17) * 16 / 17, 0},
      // Above U+FFFF a character is two code units: 2 + 16 units is more than 16.
      {"characters above U+FFFF count as two", u"aA" + emoji + emoji + emoji + emoji + emoji + emoji + emoji + emoji,
       1, Q1(20, 52, 18) * 16 / 18, 0},
      {"length factor full at 60", u"1" + Spaces(59), 0, Q1(10, 10, 60), 0},
      {"length factor stays full past 60", u"1" + Spaces(69), 0, Q1(10, 10, 60), 0},
  };
  CPasswordQuality quality = SetUpQuality();
  for (const Case& c : cases) {
    double value = -1;
    uint32_t level = 9;
    ASSERT_EQ(quality.RatePassword(c.password.c_str(), &value, &level, c.longFlag), 1) << c.name;
    EXPECT_DOUBLE_EQ(value, c.quality) << c.name;
    EXPECT_EQ(level, c.level) << c.name;
  }
}

TEST(PasswordQuality, ThresholdsAreInclusiveAndExact) {
  CPasswordQuality quality = SetUpQuality();
  double value = 0;
  uint32_t level = 0;
  const std::u16string atSix = u"aA*!(0#\"bB+," + Spaces(8);
  ASSERT_EQ(quality.RatePassword(atSix.c_str(), &value, &level, 1), 1);
  EXPECT_EQ(value, 0.6);
  EXPECT_EQ(level, 1u);
  const std::u16string atSeven = u"aA*!(0#\"bB+,)1" + Spaces(6);
  ASSERT_EQ(quality.RatePassword(atSeven.c_str(), &value, &level, 1), 1);
  EXPECT_EQ(value, 0.7);
  EXPECT_EQ(level, 2u);

  for (auto [lvl, expected] : {std::pair{0u, 0.0}, {1u, 0.6}, {2u, 0.7}, {5u, 0.7}}) {
    double threshold = -1;
    EXPECT_EQ(quality.GetLevelThreshold(lvl, &threshold), 1);
    EXPECT_EQ(threshold, expected) << lvl;
  }
}

TEST(PasswordQuality, NullOrEmptyPasswordsAreNotRated) {
  CPasswordQuality quality = SetUpQuality();
  double value = 42;
  uint32_t level = 42;
  EXPECT_EQ(quality.RatePassword(nullptr, &value, &level, 0), 0);
  EXPECT_EQ(quality.RatePassword(u"", &value, &level, 0), 0);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(level, 42u);
}

TEST(PasswordQuality, FindsCharactersInTheirClasses) {
  CPasswordQuality quality = SetUpQuality();
  struct Case {
    char16_t unit;
    int found, characterClass, position;
  };
  const Case cases[] = {{u'a', 1, 0, 0}, {u'Z', 1, 1, 25}, {u'>', 1, 2, 6}, {u'?', 1, 3, 5}, {u'}', 1, 4, 5},
                        {u'9', 1, 5, 9}, {u'\\', 1, 6, 5}, {u'|', 1, 6, 8}, {u'\u00B4', 1, 7, 3}, {u' ', 0, 0, 0},
                        {u'\u00E9', 0, 0, 0}, {0xD83D, 0, 0, 0}};
  for (const Case& c : cases) {
    int32_t k = -1, p = -1;
    EXPECT_EQ(quality.FindCharacter(c.unit, &k, &p), c.found) << int(c.unit);
    EXPECT_EQ(k, c.characterClass) << int(c.unit);
    EXPECT_EQ(p, c.position) << int(c.unit);
  }
  int32_t p = -1;
  EXPECT_EQ(quality.FindInClass(u'a', 1, &p), 0);
  EXPECT_EQ(p, 0);
}

}  // namespace
