#pragma once
#include "host/CSimulatedTracks.h"
#include "udfgen/ISessionObject.h"

// The generator's view of the simulated medium's tracks; the medium outlives it.
class CSimulatedSessionObject : public ISessionObject {
 public:
  explicit CSimulatedSessionObject(CSimulatedTracks& medium) : m_medium(medium) {}

  uint32_t GetTrackCount() override { return static_cast<uint32_t>(m_medium.Tracks().size()); }
  uint32_t GetTrackStart(uint32_t track) override { return Find(track).start; }
  uint32_t GetTrackLength(uint32_t track) override { return Find(track).length; }
  uint32_t GetNextWritableAddress(uint32_t track) override { return Find(track).nextWritable; }
  void GetTrackFlags(uint32_t* flags, uint32_t track) override;
  int ReserveTrack(uint32_t fromEnd, uint32_t track, uint32_t blocks, uint32_t* nextStart,
                   uint32_t* lastBlock) override {
    return m_medium.Reserve(fromEnd, track, blocks, nextStart, lastBlock);
  }
  // The tracks are always read afresh.
  void Refresh() override {}

 private:
  // A track beyond the last answers as a drive does for one it does not know: no blocks, no
  // next writable block.
  CSimulatedTracks::Track Find(uint32_t track) const;

  CSimulatedTracks& m_medium;
};
