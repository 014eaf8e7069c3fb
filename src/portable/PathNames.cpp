#include "portable/PathNames.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystemCalls.h"
#include "platform/PathEncoding.h"
#include "portable/CPortableFile.h"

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

int32_t CountPathComponents(const wchar_t* path) {
  if (!path || !*path) return 0;
  int32_t count = 0;
  while (FindPathComponent(path, count)) ++count;
  return count;
}

CBasicString<wchar_t> GetParentPath(const wchar_t* path, int32_t n) {
  if (!path) return {};
  if (n <= 0) return CBasicString<wchar_t>(path);
  int32_t keep = CountPathComponents(path) - n;
  if (keep <= 0) return {};
  const wchar_t* cut = FindPathComponent(path, keep);
  auto length = static_cast<int32_t>(cut - path);
  CBasicString<wchar_t> prefix(path, length);
  CBasicString<wchar_t> stripped = StripTrailingSeparators(prefix.GetString());
  if (!stripped.GetLength() && length) return CBasicString<wchar_t>(L"/");
  return NormaliseDriveRoot(stripped.GetString());
}

CBasicString<wchar_t> JoinPath(bool rootFlag, std::initializer_list<const wchar_t*> components) {
  std::wstring joined;
  bool first = true;
  for (const wchar_t* component : components) {
    std::wstring text = component ? component : L"";
    bool leadingSeparator = !text.empty() && IsPathSeparator(text.front());
    size_t start = text.find_first_not_of(L'/');
    text = start == std::wstring::npos ? std::wstring() : text.substr(start);
    if (!text.empty() && IsPathSeparator(text.back())) text.pop_back();
    if (first) {
      first = false;
      if (StartsWithDrive(text.c_str())) {
        joined = text.substr(0, 2);
        if (rootFlag || text.size() > 2) joined += L'/';
        text = text.substr(2);
        size_t name = text.find_first_not_of(L'/');
        text = name == std::wstring::npos ? std::wstring() : text.substr(name);
        if (text.empty()) continue;
      } else if (leadingSeparator || rootFlag) {
        joined = L"/";
      }
    }
    if (text.empty()) continue;
    joined += text;
    joined += L'/';
  }
  if (joined.size() > 1 && IsPathSeparator(joined.back()) &&
      !(joined.size() == 3 && StartsWithDrive(joined.c_str()))) {
    joined.pop_back();
  }
  if (rootFlag && joined.size() == 2 && StartsWithDrive(joined.c_str())) joined += L'/';
  return CBasicString<wchar_t>(joined.c_str());
}

bool IsDirectoryPath(const wchar_t* path) {
  return CPortableFile(path, kPortableOpenReadWrite).IsDirectory() != 0;
}

CBasicString<wchar_t> GetFolderOfPath(const wchar_t* path) {
  if (!path) return {};
  return IsDirectoryPath(path) ? CBasicString<wchar_t>(path) : GetParentPath(path, 1);
}

CBasicString<wchar_t> GetFileNameOfPath(const wchar_t* path) {
  if (!path || IsDirectoryPath(path)) return {};
  int32_t count = CountPathComponents(path);
  if (count == 0) return {};
  const wchar_t* start = FindPathComponent(path, count - 1);
  return StripTrailingSeparators(start);
}

CBasicString<wchar_t> GetCurrentFolder() {
  std::vector<wchar_t> buffer(256);
  for (;;) {
    uint32_t length = platform::GetCurrentDirectoryW(static_cast<uint32_t>(buffer.size()),
                                                     buffer.data());
    if (length == 0) return {};
    if (length < buffer.size()) return CBasicString<wchar_t>(buffer.data(), length);
    buffer.resize(buffer.size() + 256);
  }
}

int GetCurrentDirectoryText(uint32_t length, wchar_t* buffer) {
  uint32_t answer = platform::GetCurrentDirectoryW(length, buffer);
  return answer != 0 && answer < length ? 1 : 0;
}

int ChangeDirectory(const wchar_t* path) { return platform::SetCurrentDirectoryW(path) ? 1 : 0; }

bool GetStandardFolder(int32_t kind, CBasicString<wchar_t>* out) {
  if (!out) return false;
  switch (kind) {
    case kStandardFolderTemporary:
      *out = CBasicString<wchar_t>(platform::GetTempPathW().c_str());
      return true;
    case kStandardFolderDocuments: {
      const char* home = std::getenv("HOME");
      if (!home || *home != '/') return false;
      std::string documents = std::string(home) + "/Documents";
      std::optional<std::wstring> wide = platform::PathFromUtf8(documents);
      if (!wide || !IsDirectoryPath(wide->c_str())) wide = platform::PathFromUtf8(home);
      if (!wide) return false;
      *out = CBasicString<wchar_t>(wide->c_str());
      return true;
    }
    case kStandardFolderRoot:
      *out = CBasicString<wchar_t>(L"/");
      return true;
    default: return false;
  }
}

CBasicString<wchar_t> GetDefaultRoot() { return CBasicString<wchar_t>(L"/"); }

int IsMultiByteLocale() { return MB_CUR_MAX > 1 ? 1 : 0; }

CBasicString<wchar_t> GetEmptyText() { return {}; }
