#pragma once
#include <cstdint>

class ISessionObject;

namespace udf {

// One track of the medium as the composer uses it; every field 0 until read.
struct PowTrackRecord {
  int64_t nextWritable = 0;
  int64_t start = 0;
  int64_t length = 0;

  // The blocks that are still free behind the next writable block.
  int64_t FreeBlocks() const { return start + length - nextWritable; }
};

// Set: the track is open and its next writable block is valid.
constexpr uint32_t kTrackOpenFlag = 0x40;

bool IsTrackOpen(ISessionObject* session, uint32_t track);

// The next writable block of an open track, the block behind a closed one; false when the
// recorder has none to give (0xFFFFFFFF).
bool GetTrackNextWritable(ISessionObject* session, uint32_t track, int64_t* nextWritable);

// Reads the track's next writable block, start and length. The recorder's answers are taken
// only when they are consistent: the next writable block within the track and the track
// within the medium (capacity <= 0: not known). False leaves start and length as they were.
bool ReadPowTrackRecord(ISessionObject* session, uint32_t track, int64_t capacity,
                        PowTrackRecord* record);

// Whether the answers of the recorder describe a track that lies on the medium, with its next
// writable block inside it.
bool IsConsistentTrack(const PowTrackRecord& record, int64_t capacity);

// Reserves blocks of the track that record describes and checks the recorder's answers: the
// reserved blocks must lie inside the track, hold at least the blocks asked for, and next start
// and last block must meet. From end 0: the first blocks; from end 1: the last ones. False when
// the recorder refuses or answers blocks that do not fit.
bool ReserveTrackChecked(ISessionObject* session, uint32_t fromEnd, uint32_t track,
                         const PowTrackRecord& record, int64_t blocks, int64_t* nextStart,
                         int64_t* lastBlock);

}  // namespace udf
