#pragma once
// Path texts. A path is cut into components at every separator and after a leading drive (a
// letter and a colon, together with one separator that follows it); a separator at the very end
// starts no component. Only '/' separates here: a backslash is an ordinary character of a Linux
// name, and taking it as a separator would rename files.
#include <cstdint>

#include "portable/CBasicString.h"

bool IsPathSeparator(wchar_t unit);

// The start of component n (n < 1: the path itself); null when the path has fewer components.
const wchar_t* FindPathComponent(const wchar_t* path, int32_t n);

// Component n without its trailing separator; component 0 comes back through NormaliseDriveRoot,
// so a drive is answered as its root. Empty when there is no such component.
CBasicString<wchar_t> GetPathComponent(const wchar_t* path, int32_t n);

// A letter and a colon gain a backslash (the drive root); other texts are copied; null gives an
// empty text.
CBasicString<wchar_t> NormaliseDriveRoot(const wchar_t* text);

CBasicString<wchar_t> StripTrailingSeparators(const wchar_t* text);

// The full path name without trailing separators (the root folder stays "/"); empty for a null
// or empty path; the path itself when the system cannot make it absolute or the result exceeds
// kMaxFullPathUnits.
CBasicString<wchar_t> MakeFullPathName(const wchar_t* path);

constexpr uint32_t kMaxFullPathUnits = 1039;
