#include "portable/PathNames.h"

#include <string>

#include "platform/FileSystemCalls.h"

namespace {

bool IsAsciiLetter(wchar_t unit) {
  return (unit >= L'A' && unit <= L'Z') || (unit >= L'a' && unit <= L'z');
}

bool StartsWithDrive(const wchar_t* path) { return IsAsciiLetter(path[0]) && path[1] == L':'; }

const wchar_t* NextSeparatorOrEnd(const wchar_t* text) {
  while (*text && !IsPathSeparator(*text)) ++text;
  return text;
}

// Where the component at start ends (its separator or the end of the text).
const wchar_t* ComponentEnd(const wchar_t* path, const wchar_t* start) {
  if (start == path && StartsWithDrive(path)) return path + 2;
  return NextSeparatorOrEnd(start);
}

}  // namespace

bool IsPathSeparator(wchar_t unit) { return unit == L'/'; }

const wchar_t* FindPathComponent(const wchar_t* path, int32_t n) {
  if (!path) return nullptr;
  const wchar_t* start = path;
  for (int32_t index = 0; index < n; ++index) {
    if (start == path && StartsWithDrive(path)) {
      start = IsPathSeparator(path[2]) ? path + 3 : path + 2;
    } else {
      const wchar_t* end = NextSeparatorOrEnd(start);
      if (!*end) return nullptr;
      start = end + 1;
    }
    if (!*start) return nullptr;
  }
  return start;
}

CBasicString<wchar_t> GetPathComponent(const wchar_t* path, int32_t n) {
  const wchar_t* start = FindPathComponent(path, n);
  if (!start) return {};
  CBasicString<wchar_t> component(start, static_cast<int32_t>(ComponentEnd(path, start) - start));
  return n < 1 ? NormaliseDriveRoot(component.GetString()) : component;
}

CBasicString<wchar_t> NormaliseDriveRoot(const wchar_t* text) {
  if (!text) return {};
  CBasicString<wchar_t> copy(text);
  if (copy.GetLength() == 2 && StartsWithDrive(text)) copy.AppendChar(L'\\');
  return copy;
}

CBasicString<wchar_t> StripTrailingSeparators(const wchar_t* text) {
  if (!text) return {};
  auto length = static_cast<int32_t>(std::char_traits<wchar_t>::length(text));
  while (length > 0 && IsPathSeparator(text[length - 1])) --length;
  return CBasicString<wchar_t>(text, length);
}

CBasicString<wchar_t> MakeFullPathName(const wchar_t* path) {
  if (!path || !*path) return {};
  wchar_t full[kMaxFullPathUnits + 1];
  uint32_t length = platform::GetFullPathNameW(path, kMaxFullPathUnits + 1, full);
  if (length == 0 || length > kMaxFullPathUnits) return CBasicString<wchar_t>(path);
  CBasicString<wchar_t> stripped = StripTrailingSeparators(full);
  // The root folder is all separators; stripping them would leave no path at all.
  return stripped.GetLength() ? stripped : CBasicString<wchar_t>(full, 1);
}
