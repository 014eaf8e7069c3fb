#pragma once
// Directory searches by path: the folder of the path, its last component as the name pattern.
#include <cstdint>

#include "portable/CDirEntry.h"

// A new search owned by the caller, or null; the folder is the path's parent, or the current
// folder when the path has none.
CDirEntry* OpenDirSearch(const wchar_t* path, uint32_t reserved, uint32_t required,
                         uint32_t excluded, uint32_t flags);
// The same, leaving folders out.
CDirEntry* FindFiles(const wchar_t* path, uint32_t reserved, uint32_t flags);
// The same, folders only.
CDirEntry* FindFolders(const wchar_t* path, uint32_t reserved, uint32_t flags);
