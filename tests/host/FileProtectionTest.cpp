/*
 * Checks how protection rules reach the files of a data list: rules parsed from text are applied
 * to a linked chain of files built in memory, then the returned counts and the flags left on the
 * files are compared. The returned vector has one entry per rule, in rule order.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "host/CHostFileItem.h"
#include "host/FileProtection.h"

namespace {

ProtectionRule Rule(const char* text) { return std::get<ProtectionRule>(ParseProtectionRule(text)); }

// Files of a data list, without a folder behind them: only their paths are read.
struct DataList {
  explicit DataList(std::vector<std::wstring> paths) : paths(std::move(paths)) {
    struct stat status {};
    status.st_mode = S_IFREG | 0644;
    // The parameter shadows the member and has been moved from, so this-> is what reaches the
    // stored paths.
    for (const std::wstring& path : this->paths) files.push_back(std::make_unique<CHostFileItem>(nullptr, path.c_str(), status));
    for (size_t index = 0; index + 1 < files.size(); ++index) files[index]->SetNext(files[index + 1].get());
  }
  std::vector<std::wstring> paths;
  std::vector<std::unique_ptr<CHostFileItem>> files;
};

TEST(FileProtection, TheLastMatchingRuleDecidesEachFile) {
  DataList list({L"docs/a.txt", L"docs/b.key", L"music/c.mp3", L"readme"});
  // docs/b.key matches the first two rules, and the later one replaces the earlier instead of
  // adding to it: mode 2 without digest. It counts for that rule alone, hence 1, 1, 0.
  const std::vector<ProtectionRule> rules{Rule("docs/*:digest"), Rule("*.key:mode=2"), Rule("*.none")};
  EXPECT_EQ(ApplyProtectionRules(list.files[0].get(), rules), (std::vector<uint64_t>{1, 1, 0}));

  struct Expected {
    uint8_t password;
    uint8_t digest;
    uint32_t mode;
  };
  const Expected expected[] = {{1, 1, 0}, {1, 0, 2}, {0, 0, 0}, {0, 0, 0}};
  for (size_t index = 0; index < list.files.size(); ++index) {
    CHostFileItem& file = *list.files[index];
    EXPECT_EQ(file.GetKVLKeyFlag(), expected[index].password) << index;
    EXPECT_EQ(file.GetKVLDigestFlag(), expected[index].digest) << index;
    EXPECT_EQ(file.GetKVLMode(), expected[index].mode) << index;
  }
}

TEST(FileProtection, NoRulesLeaveEveryFileUnprotected) {
  DataList list({L"a", L"b"});
  EXPECT_TRUE(ApplyProtectionRules(list.files[0].get(), {}).empty());
  // A null list still gives one zero per rule.
  EXPECT_EQ(ApplyProtectionRules(nullptr, {Rule("*")}), (std::vector<uint64_t>{0}));
  EXPECT_EQ(list.files[1]->GetKVLKeyFlag(), 0);
}

}  // namespace
