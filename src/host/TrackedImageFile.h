#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/CSimulatedTracks.h"
#include "host/ImageOutput.h"

// The image of a BD-R whose sessions lie in tracks: the file is the whole medium, and a further
// session is written where its tracks lie, anywhere in the file. What the session writes over
// sectors that earlier sessions recorded is kept first, and what it writes into the unwritten part
// of an open track is remembered, so that unless the session is committed the image is put back
// as it was, durably: a failed or interrupted run leaves the earlier sessions as they were.
class TrackedImageFile {
 public:
  // Opens the image for writing when it still has exactly the medium's blocks; check IsOpen.
  TrackedImageFile(const std::string& imagePath, uint64_t blocks, std::vector<CSimulatedTracks::Track> recorded);
  TrackedImageFile(const TrackedImageFile&) = delete;
  TrackedImageFile& operator=(const TrackedImageFile&) = delete;
  ~TrackedImageFile();

  bool IsOpen() const { return m_descriptor >= 0; }
  // The errno of the last failure.
  int Error() const { return m_error; }
  int Descriptor() const { return m_descriptor; }
  // Writes at absolute offsets of the medium.
  ImageOutput Output();
  // Makes the session durable; the image keeps its size.
  bool Commit(uint64_t);
  // Puts back what the session changed; true when the image is as it was.
  bool Restore();

 private:
  bool WriteAt(const void* data, size_t length, uint64_t offset);
  // Keeps the recorded bytes of [first, end) that a write is about to replace.
  bool KeepRecorded(uint64_t first, uint64_t end);
  bool ReadAt(void* data, size_t length, uint64_t offset);
  bool Failed();

  int m_descriptor = -1;
  int m_error = 0;
  uint64_t m_bytes;
  std::vector<CSimulatedTracks::Track> m_recorded;
  // Recorded bytes the session wrote over, in the order written, and the blank ranges it wrote.
  std::vector<std::pair<uint64_t, std::vector<unsigned char>>> m_kept;
  std::vector<std::pair<uint64_t, uint64_t>> m_blankWritten;
  bool m_committed = false;
};
