/*
 * Looks tracks up by number for the generator and reports an unknown one as closed, with length 0
 * and no writable address.
 */
#include "host/CSimulatedSessionObject.h"

namespace {

constexpr uint32_t kOpenFlag = 0x40;
constexpr uint32_t kNoAddress = 0xFFFFFFFF;

}  // namespace

void CSimulatedSessionObject::GetTrackFlags(uint32_t* flags, uint32_t track) {
  if (flags) *flags = Find(track).open ? kOpenFlag : 0;
}

CSimulatedTracks::Track CSimulatedSessionObject::Find(uint32_t track) const {
  const auto& tracks = m_medium.Tracks();
  if (track >= tracks.size()) return {0, 0, kNoAddress, false};
  return tracks[track];
}
