/*
 * Answers the generator's questions about a drive from a medium profile, a capacity and, for a
 * BD-R, a set of tracks. The constructor alone decides whether there are tracks, and the blank
 * test, the session start and the session object all depend on them. A session object works on the
 * recorder's own tracks, so a reservation made through it changes what the recorder answers next.
 */
#include "host/CSimulatedRecorder.h"

#include <string_view>

#include "host/CSimulatedSessionObject.h"
#include "vexaerr/DiscMediaType.h"

namespace {

constexpr uint32_t kBlockSizeCapability = 188;
// Bit 0: nothing is recorded on the medium yet.
constexpr uint32_t kBlankMediumCapability = 238;
constexpr uint32_t kPseudoOverwriteCapability = 460;
// The drive writes with pseudo-overwrite whenever it can, on a medium that holds sessions too.
constexpr uint32_t kPseudoOverwritePreferredCapability = 556;
constexpr uint32_t kProductText = 1;
constexpr uint32_t kRevisionText = 21;
constexpr uint32_t kVendorText = 35;

}  // namespace

// The profile is held by reference and has to outlive the recorder.
CSimulatedRecorder::CSimulatedRecorder(const MediumProfile& medium)
    : m_medium(medium), m_capacity(medium.capacityBlocks ? medium.capacityBlocks : kProvisionalFileCapacity) {
  if (medium.discTypeMask == kMediumBdR) m_tracks.emplace(static_cast<uint32_t>(m_capacity));
}

bool CSimulatedRecorder::LoadTracks(std::vector<CSimulatedTracks::Track> tracks) {
  // Only replaces tracks that the constructor made; it cannot give them to another kind of medium.
  if (!m_tracks) return false;
  m_tracks.emplace(std::move(tracks));
  return true;
}

ISessionObject* CSimulatedRecorder::CreateSessionObject(uint32_t) {
  // The new object refers to m_tracks, so it must not be used after the recorder is gone.
  return m_tracks ? new CSimulatedSessionObject(*m_tracks) : nullptr;
}

int CSimulatedRecorder::GetMediaType(uint32_t* mediaType, uint32_t* discTypeMask) {
  if (mediaType) *mediaType = m_medium.profile;
  if (discTypeMask) *discTypeMask = m_medium.discTypeMask;
  return 0;
}

uint32_t CSimulatedRecorder::QueryCapability(uint32_t id, uint32_t, uint32_t) {
  switch (id) {
    case kBlockSizeCapability: return kBlockSize;
    // Without tracks the bit stays 0, so such a medium does not count as blank.
    case kBlankMediumCapability: return m_tracks && m_tracks->IsBlank() ? 1 : 0;
    case kPseudoOverwriteCapability:
    case kPseudoOverwritePreferredCapability: return m_medium.pseudoOverwrite ? 1 : 0;
    default: return 0;
  }
}

int CSimulatedRecorder::GetCapacity(uint64_t* first, uint64_t* second) {
  if (first) *first = m_capacity;
  if (second) *second = m_capacity;
  return 0;
}

int CSimulatedRecorder::GetSessionStart(uint32_t, uint32_t* start) {
  // 0 is also the answer on a blank BD-R, whose single track NextSessionStart leaves out.
  if (start) *start = m_tracks ? m_tracks->NextSessionStart() : 0;
  return 0;
}

int CSimulatedRecorder::GetProperty(uint32_t, int32_t*) { return kNotSupported; }

int CSimulatedRecorder::GetValue(uint32_t, uint64_t*) { return kNotSupported; }

int CSimulatedRecorder::GetInfoText(uint32_t id, char* text, uint32_t size) {
  std::string_view answer;
  switch (id) {
    case kProductText: answer = "image file"; break;
    case kRevisionText: answer = UDFGEN_VERSION; break;
    case kVendorText: answer = "udfgen"; break;
    default: return -1;
  }
  if (!text || size == 0) return -1;
  // copy adds no terminator, so one byte is held back for it: a size of 5 turns "image file" into
  // "imag".
  const size_t copied = answer.copy(text, size - 1);
  text[copied] = '\0';
  return 0;
}

int CSimulatedRecorder::GetProfile(uint32_t* profile, uint32_t) {
  if (!profile) return -1;
  *profile = m_medium.profile;
  return 0;
}

int CSimulatedRecorder::GetDiscStatus(uint32_t* status, uint32_t) {
  if (!status) return -1;
  *status = m_medium.discStatus;
  return 0;
}
