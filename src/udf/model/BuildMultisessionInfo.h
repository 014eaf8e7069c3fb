#pragma once
#include <cstdint>
#include <string>

#include "udf/descriptors/VMSInfoLongRecord.h"

namespace udf {

class CFSStructureFE;
class IFSStructureUDF;
class IPositionManager;

inline constexpr size_t kMultisessionInfoSize = 52;
inline constexpr uint32_t kMultisessionInfoMarker = 0x01020304;

// Fills the 52-byte area (zeros on entry): the long record from the information file's entry and
// name (its first 12 bytes at most), the short record from the referenced structure and the next
// writable address (none when that is 0), then the marker. False, with an error entry, when the
// entry has no extent or an EDC cannot be computed: a session whose information is lost could not
// be found again.
bool BuildMultisessionInfo(const IPositionManager& pm, uint8_t* area, const CFSStructureFE* infoFile,
                           const std::string& name, const IFSStructureUDF* referenced,
                           int64_t nextWritableAddress, uint32_t discTypeMask, int64_t blockSize,
                           RecordEdcFunction edcFunction);

}  // namespace udf
