#pragma once
#include "support/TestTrackMedium.h"
#include "udfgen/ISessionObject.h"

// The session object over a medium that the test keeps: the generator deletes the object, the
// medium and its record of calls stay.
class TestSessionObject : public ISessionObject {
 public:
  explicit TestSessionObject(TestTrackMedium& medium) : m_medium(medium) {}

  uint32_t GetTrackCount() override { return static_cast<uint32_t>(m_medium.tracks.size()); }
  uint32_t GetTrackStart(uint32_t track) override { return m_medium.At(track).start; }
  uint32_t GetTrackLength(uint32_t track) override { return m_medium.At(track).length; }
  uint32_t GetNextWritableAddress(uint32_t track) override { return m_medium.At(track).nextWritable; }
  void GetTrackFlags(uint32_t* flags, uint32_t track) override { *flags = m_medium.At(track).flags; }
  int ReserveTrack(uint32_t fromEnd, uint32_t track, uint32_t blocks, uint32_t* nextStart,
                   uint32_t* lastBlock) override {
    return m_medium.Reserve(fromEnd, track, blocks, nextStart, lastBlock);
  }
  void Refresh() override { ++m_medium.refreshes; }

 private:
  TestTrackMedium& m_medium;
};
