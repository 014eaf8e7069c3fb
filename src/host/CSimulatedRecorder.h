#pragma once
#include <cstdint>
#include <optional>

#include "host/CSimulatedTracks.h"
#include "host/MediumProfile.h"
#include "udfgen/IRecorder.h"

// A drive with a medium of the chosen kind in it, which never writes: the image goes to a file.
// It answers what such a drive would, and has none of the capabilities that need a real drive
// (layer-jump recording) but pseudo-overwrite where the medium's profile asks for it. A BD-R has
// tracks that the generator reserves; it is blank unless it is given the tracks of a medium that
// already holds sessions.
class CSimulatedRecorder : public IRecorder {
 public:
  // What the "file" medium answers until the first layout tells how much the image needs: the
  // largest block count that a signed 32-bit block number reaches.
  static constexpr uint64_t kProvisionalFileCapacity = 0x7FFFFFFF;
  static constexpr uint32_t kBlockSize = 2048;

  explicit CSimulatedRecorder(const MediumProfile& medium);

  const MediumProfile& Medium() const { return m_medium; }
  uint64_t Capacity() const { return m_capacity; }
  void SetCapacity(uint64_t blocks) { m_capacity = blocks; }
  // Null for a medium without tracks.
  CSimulatedTracks* Tracks() { return m_tracks ? &*m_tracks : nullptr; }
  // The medium holds these tracks in place of a blank one; false for a medium without tracks.
  bool LoadTracks(std::vector<CSimulatedTracks::Track> tracks);

  int GetMediaType(uint32_t* mediaType, uint32_t* discTypeMask) override;
  uint32_t QueryCapability(uint32_t id, uint32_t argument1, uint32_t argument2) override;
  int GetCapacity(uint64_t* first, uint64_t* second) override;
  int GetSessionStart(uint32_t session, uint32_t* start) override;
  int GetProperty(uint32_t id, int32_t* pair) override;
  int GetValue(uint32_t id, uint64_t* value) override;
  int SetProperty(uint32_t, void*) override { return 0; }
  int SetOption(uint32_t, uint32_t) override { return 0; }
  ISessionObject* CreateSessionObject(uint32_t kind) override;
  int GetInfoText(uint32_t id, char* text, uint32_t size) override;
  int GetProfile(uint32_t* profile, uint32_t which) override;
  int GetDiscStatus(uint32_t* status, uint32_t which) override;

  static constexpr int kNotSupported = -1086;

 private:
  const MediumProfile& m_medium;
  uint64_t m_capacity;
  std::optional<CSimulatedTracks> m_tracks;
};
