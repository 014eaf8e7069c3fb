#include "host/PathPattern.h"

#include <optional>
#include <utility>

namespace {

// Where the set that begins at `open` ends, and whether it takes the character; none when the
// '[' opens no set and stands for itself.
std::optional<std::pair<size_t, bool>> MatchSet(std::wstring_view pattern, size_t open, wchar_t character) {
  size_t at = open + 1;
  const bool negated = at < pattern.size() && (pattern[at] == L'!' || pattern[at] == L'^');
  if (negated) ++at;
  bool found = false;
  // A ']' right after the opening is one of the set's characters.
  for (bool first = true; at < pattern.size() && (first || pattern[at] != L']'); first = false) {
    const wchar_t low = pattern[at];
    if (at + 2 < pattern.size() && pattern[at + 1] == L'-' && pattern[at + 2] != L']') {
      found = found || (low <= character && character <= pattern[at + 2]);
      at += 3;
    } else {
      found = found || low == character;
      ++at;
    }
  }
  if (at >= pattern.size()) return std::nullopt;
  return std::pair{at + 1, found != negated && character != L'/'};
}

// Backtracking only at the last '*' and the last "**" keeps the matching linear in practice;
// a "**" that was passed can always take up the slack, so it never has to be undone.
bool GlobMatch(std::wstring_view pattern, std::wstring_view text) {
  size_t p = 0;
  size_t t = 0;
  // Resume points: after the latest '*' (within a name) and after the latest "**".
  std::optional<std::pair<size_t, size_t>> star;
  std::optional<std::pair<size_t, size_t>> globstar;
  // The latest "**" was "**/": what follows it begins a name.
  bool globstarFolders = false;
  while (t < text.size()) {
    if (p + 1 < pattern.size() && pattern[p] == L'*' && pattern[p + 1] == L'*') {
      p += 2;
      // "**/" may stand for no folder at all.
      globstarFolders = p < pattern.size() && pattern[p] == L'/';
      if (globstarFolders) ++p;
      globstar = std::pair{p, t};
      star.reset();
      continue;
    }
    if (p < pattern.size() && pattern[p] == L'*') {
      star = std::pair{++p, t};
      continue;
    }
    if (p < pattern.size()) {
      const wchar_t want = pattern[p];
      if (want == L'[') {
        if (auto set = MatchSet(pattern, p, text[t])) {
          if (set->second) {
            p = set->first;
            ++t;
            continue;
          }
        } else if (text[t] == L'[') {
          ++p;
          ++t;
          continue;
        }
      } else if ((want == L'?' && text[t] != L'/') || want == text[t]) {
        ++p;
        ++t;
        continue;
      }
    }
    if (star && text[star->second] != L'/') {
      p = star->first;
      t = ++star->second;
      continue;
    }
    if (globstar) {
      star.reset();
      size_t next = globstar->second + 1;
      if (globstarFolders) {
        const size_t slash = text.find(L'/', globstar->second);
        if (slash == std::wstring_view::npos) return false;
        next = slash + 1;
      }
      globstar->second = next;
      p = globstar->first;
      t = next;
      continue;
    }
    return false;
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

}  // namespace

PathPattern::PathPattern(std::wstring pattern)
    : m_pattern(std::move(pattern)), m_matchesNameOnly(m_pattern.find(L'/') == std::wstring::npos) {
  // "./docs/*" and "/docs/*" both mean the folder docs of the source folder.
  while (m_pattern.starts_with(L"./")) m_pattern.erase(0, 2);
  while (m_pattern.starts_with(L"/")) m_pattern.erase(0, 1);
}

bool PathPattern::Matches(std::wstring_view relativePath) const {
  if (m_matchesNameOnly) {
    const size_t slash = relativePath.rfind(L'/');
    if (slash != std::wstring_view::npos) relativePath.remove_prefix(slash + 1);
  }
  return GlobMatch(m_pattern, relativePath);
}
