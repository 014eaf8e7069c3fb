#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The tracks of a medium as a test scripts them, with every call the generator makes on them
// recorded in order. Reservations split tracks as a BD-R does; a test can refuse one, or make
// the recorder answer blocks other than the ones it reserved.
struct TestTrackMedium {
  struct Track {
    uint32_t start;
    uint32_t length;
    uint32_t nextWritable;
    uint32_t flags;
  };
  static constexpr uint32_t kOpen = 0x40;

  std::vector<Track> tracks;
  std::vector<std::string> calls;
  // The reservation (counted from 0) that answers reservationAnswer instead of 0.
  int refusedReservation = -1;
  int reservationAnswer = -1;
  // Added to the next start and last block that every reservation answers.
  int32_t answerShift = 0;
  int reservations = 0;
  int refreshes = 0;

  // A blank medium: one open track over the capacity.
  static TestTrackMedium Blank(uint32_t capacity) {
    TestTrackMedium medium;
    medium.tracks.push_back({0, capacity, 0, kOpen});
    return medium;
  }

  const Track& At(uint32_t track) const {
    static const Track kNone{0, 0, 0xFFFFFFFF, 0};
    return track < tracks.size() ? tracks[track] : kNone;
  }

  int Reserve(uint32_t fromEnd, uint32_t track, uint32_t blocks, uint32_t* nextStart,
              uint32_t* lastBlock) {
    calls.push_back("ReserveTrack " + std::to_string(fromEnd) + " " + std::to_string(track) +
                    " " + std::to_string(blocks));
    if (reservations++ == refusedReservation) return reservationAnswer;
    if (track >= tracks.size() || blocks >= tracks[track].length) return -1;
    Track& split = tracks[track];
    Track rest = split;
    if (fromEnd == 0) {
      split.length = blocks;
      split.nextWritable = split.start + blocks;
      split.flags = 0;
      rest = {split.start + blocks, rest.length - blocks, split.start + blocks, kOpen};
    } else {
      split.length -= blocks;
      rest = {split.start + split.length, blocks, split.start + split.length, 0};
    }
    tracks.insert(tracks.begin() + track + 1, rest);
    *nextStart = rest.start + answerShift;
    *lastBlock = rest.start - 1 + answerShift;
    return 0;
  }
};
