#pragma once
#include "udf/descriptors/CUDF_FileEntry_Impl.h"

namespace udf {

// Copies into a file entry every field it shares with the extended entry, the tag's version,
// serial number and location and both byte areas included. A file entry has no object size, so
// an extended entry whose object size differs from its information length is refused (false,
// the file entry unchanged).
bool ConvertToFileEntry(const CUDF_ExtendedFileEntry& extended, CUDF_FileEntry& entry);

}  // namespace udf
