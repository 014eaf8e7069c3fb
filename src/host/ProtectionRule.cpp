/*
 * Parses "pattern:option,option" into a rule, or answers a message that says what is wrong.
 * Options are applied from left to right and the first bad one ends the parsing, so a later mode
 * replaces an earlier one.
 */
#include "host/ProtectionRule.h"

#include <algorithm>
#include <optional>

#include "platform/PathEncoding.h"

namespace {

constexpr uint8_t kHighestAccessMode = 3;

// Takes one option into the rule; what is wrong with it otherwise.
std::optional<std::string> TakeOption(std::string_view option, ProtectionRule& rule) {
  if (option == "digest") {
    rule.digestFlag = 1;
  } else if (option == "no-password") {
    rule.passwordFlag = 0;
  } else if (option.starts_with("mode=") && option.size() == 6 && option[5] >= '0' &&
             option[5] <= '0' + kHighestAccessMode) {
    rule.accessMode = static_cast<uint8_t>(option[5] - '0');
  } else {
    return "unknown protection '" + std::string(option) + "' (expected mode=0 to mode=3, digest or no-password)";
  }
  return std::nullopt;
}

}  // namespace

std::variant<ProtectionRule, std::string> ParseProtectionRule(std::string_view text) {
  ProtectionRule rule;
  rule.text = std::string(text);
  std::string_view pattern = text;
  // The last colon separates, so a pattern that contains one needs another after it: "a:b:" is the
  // pattern "a:b" without options.
  if (const size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    pattern = text.substr(0, colon);
    const std::string_view options = text.substr(colon + 1);
    // Every piece between commas must be a protection, the empty one after a stray comma too.
    for (size_t start = 0; !options.empty() && start <= options.size();) {
      // In "digest," the comma is at 6 and the next start, 7, equals the size, so an empty piece
      // is still checked and refused. Without the comma, 7 exceeds the size and the loop ends.
      const size_t comma = std::min(options.find(',', start), options.size());
      if (std::optional<std::string> problem = TakeOption(options.substr(start, comma - start), rule)) return *problem;
      start = comma + 1;
    }
  }
  if (pattern.empty()) return std::string("no pattern before the protection");
  if (!rule.passwordFlag && rule.accessMode == 0 && !rule.digestFlag) {
    return std::string("no-password without mode=1 to mode=3 or digest protects nothing");
  }
  std::optional<std::wstring> wide = platform::PathFromUtf8(pattern);
  if (!wide) return std::string("the pattern is not UTF-8 text");
  rule.pattern = PathPattern(std::move(*wide));
  return rule;
}
