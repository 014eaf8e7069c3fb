#pragma once
#include <cstdint>
#include <vector>

// The tracks of a simulated BD-R: a blank disc is one open track over the whole capacity;
// reservations split a track in two, and writing moves the next writable block of the track
// written to. Track numbers count from 0.
class CSimulatedTracks {
 public:
  struct Track {
    uint32_t start;
    uint32_t length;
    uint32_t nextWritable;
    bool open;

    bool operator==(const Track&) const = default;
  };

  static constexpr int kRefused = -1;

  explicit CSimulatedTracks(uint32_t capacity);
  // A medium that already holds sessions.
  explicit CSimulatedTracks(std::vector<Track> tracks) : m_tracks(std::move(tracks)) {}

  const std::vector<Track>& Tracks() const { return m_tracks; }
  // Nothing reserved and nothing written yet.
  bool IsBlank() const;
  // Where the generator puts the next session's volume structure: the next writable block of
  // the open track with the second most free blocks, or of the only one (of equal counts, the
  // lower track); 0 on a medium without an open track.
  uint32_t NextSessionStart() const;

  // From end 0: the first blocks of an open track become a closed track, the rest an open track
  // behind it. From end 1: the last blocks of an open track become a closed track reserved for
  // later. 0, or kRefused for a track that is not open or too short for the blocks.
  int Reserve(uint32_t fromEnd, uint32_t track, uint32_t blocks, uint32_t* nextStart,
              uint32_t* lastBlock);
  // The blocks were written: an open track's next writable block moves behind them.
  void Written(uint32_t first, uint32_t count);

 private:
  std::vector<Track> m_tracks;
};
