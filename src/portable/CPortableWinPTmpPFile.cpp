/*
 * Ties the disk file's lifetime to the object: destruction calls Delete.
 */
#include "portable/CPortableWinPTmpPFile.h"

CPortableWinPTmpPFile::CPortableWinPTmpPFile(const wchar_t* path, uint32_t openMode)
    : CPortableWinPFile(path, openMode, nullptr) {}

CPortableWinPTmpPFile::~CPortableWinPTmpPFile() { Delete(); }
