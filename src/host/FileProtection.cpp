/*
 * Walks the file list once, trying the rules from last to first and stopping at the first match; a
 * file that no rule matches keeps its settings.
 */
#include "host/FileProtection.h"

#include "host/CHostFileItem.h"

std::vector<uint64_t> ApplyProtectionRules(CHostFileItem* firstFile, const std::vector<ProtectionRule>& rules) {
  std::vector<uint64_t> decided(rules.size(), 0);
  for (CHostFileItem* file = firstFile; file; file = static_cast<CHostFileItem*>(file->GetNext())) {
    // Testing before decrementing lets the unsigned index reach 0 and handles an empty rule list.
    for (size_t index = rules.size(); index-- > 0;) {
      const ProtectionRule& rule = rules[index];
      if (!rule.pattern.Matches(file->RelativePath())) continue;
      file->SetKVLKeyFlag(rule.passwordFlag);
      file->SetKVLDigestFlag(rule.digestFlag);
      file->SetKVLMode(rule.accessMode);
      ++decided[index];
      break;
    }
  }
  return decided;
}
