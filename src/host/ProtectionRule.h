#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "host/PathPattern.h"

// One --protect option: which files it takes and how they are protected. A file's protection is
// that of the last rule that matches it.
struct ProtectionRule {
  // As the user wrote it, for messages.
  std::string text;
  PathPattern pattern{L""};
  // 0 to 3; 1 keys the file with the further key contribution as well.
  uint8_t accessMode = 0;
  // The file is encrypted under a key that includes password 2.
  uint8_t passwordFlag = 1;
  // The file's digest goes into the file table.
  uint8_t digestFlag = 0;
};

// PATTERN[:OPTION,...] with the options "mode=N", "digest" and "no-password"; a pattern that holds
// a ':' itself ends with one (an empty list of options). The rule, or what is wrong with the text.
std::variant<ProtectionRule, std::string> ParseProtectionRule(std::string_view text);
