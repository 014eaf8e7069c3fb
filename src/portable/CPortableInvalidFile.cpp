/*
 * Builds a portable file that adds no behaviour to its base.
 */
#include "portable/CPortableInvalidFile.h"

CPortableInvalidFile::CPortableInvalidFile() : CPortableFile(L"", kPortableOpenReadWrite) {}

CPortableInvalidFile::~CPortableInvalidFile() = default;
