#pragma once
#include <cstdint>
#include <memory>

#include "kelvane/redundancy/CKVLRedundancyFileCache.h"

namespace udf {

class CKVLRedundancySet;
class CKVLRedundancyWriteMode;
class CKVLState;
class IKVLRedundancyGenerator;
class IPositionManager;
class ISerialisationProgress;

// Reliability data up to this size is kept in memory.
inline constexpr uint64_t kMemoryCacheLimit = uint64_t{1} << 24;
// Up to this size it goes to a scratch file, when the temporary folder has room for it.
inline constexpr uint64_t kFileCacheLimit = uint64_t{1} << 33;

// The bytes of reliability data a factor allows for dataBytes of file data. False for a factor
// that is not a finite number from 0 to the largest the settings accept, or a product beyond
// 64 bits; the conversion of such a product is undefined.
bool ReliabilityBytesFor(int64_t dataBytes, double factor, int64_t* bytes);

// The write mode for a computed generator: parity in memory, parity in a scratch file, or
// rendered again without a cache (copies, and parity that no cache can hold). freeTempBytes is
// the free space of the scratch file's folder. Null when the generator has no reliability
// packet.
std::unique_ptr<CKVLRedundancyWriteMode> ChooseRedundancyWriteMode(
    const IKVLRedundancyGenerator* generator, uint64_t packetSize, uint64_t blockSize,
    const IPositionManager* pm, CKVLState* state, uint64_t freeTempBytes,
    const KVLFileCacheLimits& limits = {});

// Adds an entry protecting [sessionStart, protectedEnd) with reliability data in at most
// available bytes. Packets that begin before the session start hold bytes of earlier sessions
// that this pass never sees, so protection starts at the first whole packet of the session.
bool AddRedundancyEntry(CKVLRedundancySet& set, int64_t sessionStart, int64_t protectedEnd,
                        int64_t available, uint64_t blockSize, const IPositionManager* pm,
                        ISerialisationProgress* progress, CKVLState* state,
                        uint64_t freeTempBytes, const KVLFileCacheLimits& limits = {});

}  // namespace udf
