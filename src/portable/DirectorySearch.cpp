#include "portable/DirectorySearch.h"

#include "platform/FileSystemCalls.h"
#include "portable/CPortableFile.h"
#include "portable/PathNames.h"

CDirEntry* OpenDirSearch(const wchar_t* path, uint32_t reserved, uint32_t required,
                         uint32_t excluded, uint32_t flags) {
  if (!path) return nullptr;
  CBasicString<wchar_t> folder = GetParentPath(path, 1);
  if (!folder.GetLength()) folder = GetCurrentFolder();
  int32_t count = CountPathComponents(path);
  CBasicString<wchar_t> pattern =
      count ? StripTrailingSeparators(FindPathComponent(path, count - 1)) : CBasicString<wchar_t>();
  CPortableFile searched(folder.GetString(), kPortableOpenReadWrite);
  return searched.CreateDirEntry(pattern.GetString(), reserved, required, excluded, flags);
}

CDirEntry* FindFiles(const wchar_t* path, uint32_t reserved, uint32_t flags) {
  return OpenDirSearch(path, reserved, 0, platform::kFileAttributeDirectory, flags);
}

CDirEntry* FindFolders(const wchar_t* path, uint32_t reserved, uint32_t flags) {
  return OpenDirSearch(path, reserved, platform::kFileAttributeDirectory, 0, flags);
}
