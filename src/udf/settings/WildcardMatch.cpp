/*
 * Matches a text against a wildcard pattern in one forward pass over both strings, with no
 * recursion and no way back. The pass ends when the text runs out, a literal differs, a run is not
 * found or a closing '*' takes the rest.
 */
#include "udf/settings/WildcardMatch.h"

#include <cstring>
#include <string_view>

namespace udf {

namespace {

bool IsWildcard(char character) { return character == '*' || character == '?'; }

const char* SkipWildcards(const char* pattern) {
  while (IsWildcard(*pattern)) ++pattern;
  return pattern;
}

}  // namespace

bool MatchesWildcard(const char* text, const char* pattern) {
  if (!text || !pattern) return false;
  if (std::strcmp(pattern, "*.*") == 0) pattern = "*";
  for (;;) {
    // Wildcards left over count as empty here, so "ab" matches "ab?" as well as "ab*".
    if (*text == 0) return *SkipWildcards(pattern) == 0;
    if (*pattern == '?') {
      ++text;
      ++pattern;
    } else if (*pattern == '*') {
      pattern = SkipWildcards(pattern);
      if (*pattern == 0) return true;
      size_t runLength = 0;
      while (pattern[runLength] != 0 && !IsWildcard(pattern[runLength])) ++runLength;
      const size_t found = std::string_view(text).find(std::string_view(pattern, runLength));
      if (found == std::string_view::npos) return false;
      text += found + runLength;
      pattern += runLength;
    } else {
      if (*pattern != *text) return false;
      ++text;
      ++pattern;
    }
  }
}

}  // namespace udf
