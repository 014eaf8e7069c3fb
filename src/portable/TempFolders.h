#pragma once
// Scratch space: the system's temporary folder, private folders inside it for scratch files, and
// the free space of a volume.
#include <cstdint>

#include "portable/CBasicString.h"

// The system's folder for scratch files, with a trailing separator.
CBasicString<wchar_t> GetTempFolder();

// A name for a scratch file that no one else can take or foresee: a folder of a unique name that
// only this user can enter (mode 0700) is made in folder, and the answer is the name prefix
// inside it. Files made under that name (and names that extend it) are out of other users'
// reach; RemoveTempFileFolder takes the folder away once they are gone. Empty when no folder can
// be made.
CBasicString<wchar_t> MakeTempFileName(const wchar_t* folder, const wchar_t* prefix);

// Removes the private folder that MakeTempFileName made for fileName, once it is empty. Answers
// true when it is gone; a name that MakeTempFileName did not give, or a folder still holding
// files, is left alone (false).
bool RemoveTempFileFolder(const wchar_t* fileName);

// The bytes available to this user on the volume of path; 0 when the volume cannot be asked.
uint64_t GetFreeDiskSpace(const wchar_t* path);
uint64_t GetTempFolderFreeSpace();
