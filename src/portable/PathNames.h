#pragma once
// Path texts. A path is cut into components at every separator and after a leading drive (a
// letter and a colon, together with one separator that follows it); a separator at the very end
// starts no component. Only '/' separates here: a backslash is an ordinary character of a Linux
// name, and taking it as a separator would rename files.
#include <cstdint>
#include <initializer_list>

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

// The number of components (0 for an empty path).
int32_t CountPathComponents(const wchar_t* path);

// The path without its last n components (n <= 0: the path), trailing separators stripped; the
// root folder stays "/" and a bare drive becomes its root.
CBasicString<wchar_t> GetParentPath(const wchar_t* path, int32_t n);

// The components joined by separators: leading separators and one trailing separator of each are
// dropped. The first component decides how the path starts: under rootFlag, or when it starts
// with a separator, the result starts at the root; a drive (a letter and a colon) stays the
// drive, as its root under rootFlag. No separator ends the result.
CBasicString<wchar_t> JoinPath(bool rootFlag, std::initializer_list<const wchar_t*> components);

// The path when it names a folder, else its parent.
CBasicString<wchar_t> GetFolderOfPath(const wchar_t* path);
// Empty for a folder, else the last component.
CBasicString<wchar_t> GetFileNameOfPath(const wchar_t* path);
bool IsDirectoryPath(const wchar_t* path);

CBasicString<wchar_t> GetCurrentFolder();
// 1 on success.
int GetCurrentDirectoryText(uint32_t length, wchar_t* buffer);
int ChangeDirectory(const wchar_t* path);

enum StandardFolderKind : int32_t {
  kStandardFolderTemporary = 0,
  kStandardFolderDocuments = 1,
  kStandardFolderRoot = 2,
};
// The user's documents folder ($HOME/Documents, else $HOME), the temporary folder or the root
// folder; false for other kinds or when the folder is not known.
bool GetStandardFolder(int32_t kind, CBasicString<wchar_t>* out);
// The root folder, where a default place is wanted.
CBasicString<wchar_t> GetDefaultRoot();

// 1 when the locale's characters take more than one byte.
int IsMultiByteLocale();
CBasicString<wchar_t> GetEmptyText();
