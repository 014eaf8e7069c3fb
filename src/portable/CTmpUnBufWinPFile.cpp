/*
 * Hands the path to the unbuffered base; destruction calls Delete.
 */
#include "portable/CTmpUnBufWinPFile.h"

CTmpUnBufWinPFile::CTmpUnBufWinPFile(const wchar_t* path, uint32_t openMode)
    : CPortableUnBufWinPFile(path, openMode, 0, nullptr) {}

CTmpUnBufWinPFile::~CTmpUnBufWinPFile() { Delete(); }
