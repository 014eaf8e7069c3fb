/*
 * Models track reservation and writing on a list of block ranges. Reserve cuts an open track in
 * two and inserts the second part right behind the first, so an ascending list stays ascending.
 * Written moves the next writable block, which Reserve then respects and NextSessionStart uses to
 * measure free room.
 */
#include "host/CSimulatedTracks.h"

#include <algorithm>

CSimulatedTracks::CSimulatedTracks(uint32_t capacity) : m_tracks{{0, capacity, 0, true}} {}

int CSimulatedTracks::Reserve(uint32_t fromEnd, uint32_t track, uint32_t blocks,
                              uint32_t* nextStart, uint32_t* lastBlock) {
  if (track >= m_tracks.size() || !nextStart || !lastBlock) return kRefused;
  Track& split = m_tracks[track];
  const uint32_t written = split.nextWritable - split.start;
  // Taking the whole track is refused as well, so both parts keep at least one block.
  if (!split.open || blocks == 0 || blocks >= split.length) return kRefused;
  if (fromEnd == 0) {
    // The written blocks go into the closed track with the rest of the reservation.
    if (blocks < written) return kRefused;
    // An open track of 100 blocks from 0, cut at 30, becomes closed blocks 0 to 29 and open blocks
    // 30 to 99; the caller gets 30 and 29.
    const Track rest{split.start + blocks, split.length - blocks, split.start + blocks, true};
    split = {split.start, blocks, split.start + blocks, false};
    // The insertion may move the vector's storage and end the reference split, so split is updated
    // first and the answers come from the local copy.
    m_tracks.insert(m_tracks.begin() + track + 1, rest);
    *nextStart = rest.start;
    *lastBlock = rest.start - 1;
    return 0;
  }
  if (split.length - blocks < written) return kRefused;
  const Track reserved{split.start + split.length - blocks, blocks,
                       split.start + split.length - blocks, false};
  // Shrinks only after the reserved track was computed from the old length: 30 of 100 blocks put
  // it at 70.
  split.length -= blocks;
  m_tracks.insert(m_tracks.begin() + track + 1, reserved);
  *nextStart = reserved.start;
  *lastBlock = reserved.start - 1;
  return 0;
}

bool CSimulatedTracks::IsBlank() const {
  return m_tracks.size() == 1 && m_tracks[0].open && m_tracks[0].nextWritable == m_tracks[0].start;
}

uint32_t CSimulatedTracks::NextSessionStart() const {
  // The last track holds the trailer and is never taken.
  std::vector<const Track*> open;
  for (size_t index = 0; index + 1 < m_tracks.size(); ++index) {
    const Track& track = m_tracks[index];
    if (track.open && track.nextWritable < track.start + track.length) open.push_back(&track);
  }
  if (open.empty()) return 0;
  const auto free = [](const Track* track) { return track->start + track->length - track->nextWritable; };
  std::stable_sort(open.begin(), open.end(), [&](const Track* a, const Track* b) { return free(a) > free(b); });
  return open[open.size() >= 2 ? 1 : 0]->nextWritable;
}

void CSimulatedTracks::Written(uint32_t first, uint32_t count) {
  for (Track& track : m_tracks) {
    const uint64_t end = uint64_t{track.start} + track.length;
    if (!track.open || first < track.start || first >= end) continue;
    const uint64_t behind = uint64_t{first} + count;
    // Moves forward only, and no further than the end of the track that holds the first block.
    if (behind > track.nextWritable) track.nextWritable = static_cast<uint32_t>(std::min(behind, end));
  }
}
