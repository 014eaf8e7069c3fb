/*
 * Parses protection rules from text and checks both outcomes: a rule with its pattern and flags,
 * or a message naming what is wrong. A rule is a pattern, optionally followed by ':' and a
 * comma-separated list; the password flag is on unless the list turns it off.
 */
#include <gtest/gtest.h>

#include <variant>

#include "host/ProtectionRule.h"

namespace {

struct RuleCase {
  const char* text;
  uint8_t accessMode;
  uint8_t passwordFlag;
  uint8_t digestFlag;
  const wchar_t* matchingPath;
};

TEST(ProtectionRule, ProtectionsAfterThePattern) {
  // A pattern alone, or one with nothing after its ':', gets the password flag and mode 0.
  const RuleCase cases[] = {
      {"docs/*", 0, 1, 0, L"docs/a"},
      {"docs/*:", 0, 1, 0, L"docs/a"},
      {"docs/*:digest", 0, 1, 1, L"docs/a"},
      {"docs/*:mode=2,digest", 2, 1, 1, L"docs/a"},
      {"docs/*:mode=3,no-password", 3, 0, 0, L"docs/a"},
      {"*.bin:no-password,digest", 0, 0, 1, L"x/y.bin"},
      // The last ':' separates, so a pattern of its own ':' ends with one.
      {"a:b:", 0, 1, 0, L"a:b"},
      {"a:b:mode=1", 1, 1, 0, L"a:b"},
  };
  for (const RuleCase& c : cases) {
    std::variant<ProtectionRule, std::string> parsed = ParseProtectionRule(c.text);
    ASSERT_TRUE(std::holds_alternative<ProtectionRule>(parsed)) << c.text << ": " << std::get<std::string>(parsed);
    const ProtectionRule& rule = std::get<ProtectionRule>(parsed);
    EXPECT_EQ(rule.text, c.text);
    EXPECT_EQ(rule.accessMode, c.accessMode) << c.text;
    EXPECT_EQ(rule.passwordFlag, c.passwordFlag) << c.text;
    EXPECT_EQ(rule.digestFlag, c.digestFlag) << c.text;
    EXPECT_TRUE(rule.pattern.Matches(c.matchingPath)) << c.text;
  }
}

TEST(ProtectionRule, TextsThatProtectNothingOrAreMistypedAreRefused) {
  // A trailing comma leaves an empty item, which is refused although an entirely empty list is
  // accepted. In "a:b" the b is read as a protection, since the last ':' separates. mode=0 is a
  // known item, yet with no-password it leaves nothing to protect.
  const std::pair<const char*, const char*> cases[] = {
      {"docs/*:mode=4", "unknown protection 'mode=4'"},
      {"docs/*:mode=", "unknown protection 'mode='"},
      {"docs/*:mode=12", "unknown protection 'mode=12'"},
      {"docs/*:digest,sign", "unknown protection 'sign'"},
      {"docs/*:digest,", "unknown protection ''"},
      {"a:b", "unknown protection 'b'"},
      {":digest", "no pattern"},
      {"", "no pattern"},
      {"docs/*:no-password", "protects nothing"},
      {"docs/*:no-password,mode=0", "protects nothing"},
      {"\xff*:digest", "not UTF-8"},
  };
  for (const auto& [text, problem] : cases) {
    std::variant<ProtectionRule, std::string> parsed = ParseProtectionRule(text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << text;
    EXPECT_NE(std::get<std::string>(parsed).find(problem), std::string::npos) << text << ": " << std::get<std::string>(parsed);
  }
}

}  // namespace
