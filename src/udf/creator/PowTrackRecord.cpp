/*
 * Reads a track's state from the recorder and reserves parts of a track, passing an answer on only
 * after checking it against the track and the medium. Addresses are widened to 64 bits before they
 * are added, so start plus length cannot wrap. Outputs are written only on success.
 */
#include "udf/creator/PowTrackRecord.h"

#include <limits>

#include "udfgen/ISessionObject.h"

namespace udf {

namespace {

constexpr int64_t kNoAddress = 0xFFFFFFFF;

}  // namespace

bool IsTrackOpen(ISessionObject* session, uint32_t track) {
  // Starts at 0, so a call that delivers no flags makes the track count as closed.
  uint32_t flags = 0;
  session->GetTrackFlags(&flags, track);
  return (flags & kTrackOpenFlag) != 0;
}

bool GetTrackNextWritable(ISessionObject* session, uint32_t track, int64_t* nextWritable) {
  // A closed track is full: its next writable block would be the one behind it.
  const int64_t answer =
      IsTrackOpen(session, track)
          ? int64_t{session->GetNextWritableAddress(track)}
          : int64_t{session->GetTrackStart(track)} + int64_t{session->GetTrackLength(track)};
  // Also catches a computed end that no longer fits a 32-bit address. For a closed track with
  // start 1000 and length 500 the answer is 1500.
  if (answer >= kNoAddress) return false;
  *nextWritable = answer;
  return true;
}

bool IsConsistentTrack(const PowTrackRecord& record, int64_t capacity) {
  const int64_t end = record.start + record.length;
  // A next writable block equal to the end is allowed, because that is how a full track reads.
  if (record.length <= 0 || record.nextWritable < record.start || record.nextWritable > end)
    return false;
  return capacity <= 0 || end <= capacity;
}

bool ReadPowTrackRecord(ISessionObject* session, uint32_t track, int64_t capacity,
                        PowTrackRecord* record) {
  int64_t nextWritable = 0;
  if (!GetTrackNextWritable(session, track, &nextWritable)) return false;
  const PowTrackRecord read{nextWritable, session->GetTrackStart(track),
                            session->GetTrackLength(track)};
  if (!IsConsistentTrack(read, capacity)) return false;
  *record = read;
  return true;
}

bool ReserveTrackChecked(ISessionObject* session, uint32_t fromEnd, uint32_t track,
                         const PowTrackRecord& record, int64_t blocks, int64_t* nextStart,
                         int64_t* lastBlock) {
  // The upper limit keeps the cast to 32 bits below from cutting the count.
  if (blocks <= 0 || blocks > record.length ||
      blocks > std::numeric_limits<uint32_t>::max())
    return false;
  uint32_t next = 0;
  uint32_t last = 0;
  if (session->ReserveTrack(fromEnd, track, static_cast<uint32_t>(blocks), &next, &last) != 0)
    return false;
  // For 100 blocks of a track with start 1000 and length 500: from the start, the last block must
  // be at least 1099 and the next start below 1500; from the end, the next start must lie between
  // 1001 and 1400. Either way both parts keep at least one block.
  const int64_t end = record.start + record.length;
  const int64_t start = next;
  const int64_t before = last;
  // A recorder may round a reservation up to its own unit, never down, and never beyond the track.
  const bool fits = fromEnd == 0 ? before + 1 == start && before >= record.start + blocks - 1 &&
                                       start < end
                                 : before + 1 == start && start > record.start &&
                                       start <= end - blocks;
  if (!fits) return false;
  *nextStart = start;
  *lastBlock = before;
  return true;
}

}  // namespace udf
