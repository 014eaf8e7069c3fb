#pragma once
#include <cstdint>

// The tracks of the medium in the drive, as the host reads them.
class ISessionObject {
 public:
  virtual ~ISessionObject() = default;
  virtual uint32_t GetTrackCount() = 0;
  virtual uint32_t GetTrackStart(uint32_t track) = 0;
  virtual uint32_t GetTrackLength(uint32_t track) = 0;
  virtual uint32_t GetNextWritableAddress(uint32_t track) = 0;
  // Flag 0x40: the track is open and its next writable block is valid.
  virtual void GetTrackFlags(uint32_t* flags, uint32_t track) = 0;
  // From end 0: the first `blocks` blocks of the track become a closed track; from end 1: its
  // last `blocks` blocks are reserved. 0 on success.
  virtual int ReserveTrack(uint32_t fromEnd, uint32_t track, uint32_t blocks, uint32_t* nextStart,
                           uint32_t* lastBlock) = 0;
  virtual void Refresh() = 0;
};
