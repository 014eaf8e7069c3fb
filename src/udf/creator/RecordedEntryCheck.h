#pragma once
#include <cstdint>

#include "udf/descriptors/UdfRevision.h"

namespace udf {

// Whether recorded file entry bytes from the host can stand for the entry of an item: a File
// Entry, or at revisions 2.00 and 2.01 an Extended File Entry, whose tag checksum and CRC hold
// and whose extended attributes and allocation descriptors lie within the bytes given.
// Anything less would have the generator read past the host's bytes or refer to a damaged
// entry, so the item gets a new entry instead.
bool IsWholeRecordedEntry(const uint8_t* bytes, uint32_t length, UdfRevision revision);

// The block the recorded entry names as its own location (its tag location); only for bytes
// that IsWholeRecordedEntry accepts.
uint32_t GetRecordedTagLocation(const uint8_t* bytes);

}  // namespace udf
