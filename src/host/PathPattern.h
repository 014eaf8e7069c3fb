#pragma once
#include <string>
#include <string_view>

// A shell-style pattern over a file's path below the source folder, with '/' between folders:
// '*' and '?' stay within one name, "**" spans folders ("**/" also matches no folder at all),
// "[...]" is a set of characters ('!' or '^' first negates it). A pattern without '/' is matched
// against the file's name in every folder, as a user naming "*.pdf" expects.
class PathPattern {
 public:
  explicit PathPattern(std::wstring pattern);

  bool Matches(std::wstring_view relativePath) const;

 private:
  std::wstring m_pattern;
  bool m_matchesNameOnly;
};
