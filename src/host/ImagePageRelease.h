#pragma once
#include <cstdint>
#include <deque>

// Keeps a large image from filling the page cache while it is written. Nobody reads the image
// while it is made, but its pages, once written, are the newest in the cache and push out the
// older pages of the source files that are still to be read: an image of many small files is
// larger than they are, and every source file pushed out is read from the disc again. So the
// writeback of each stretch is started as soon as it is written, and its pages are dropped once
// the writes have moved well past it, by when they have most likely reached the disc. Pages
// still dirty then are only asked for once more, later; the writes never wait for the disc.
// Everything here is advice to the kernel: a file system that ignores it loses nothing.
class ImagePageRelease {
 public:
  struct Distances {
    // Writeback is started for contiguous stretches of at most this many bytes.
    uint64_t stretch = 8u << 20;
    // A stretch is dropped after this many bytes more were written, and asked again after
    // twice as many.
    uint64_t lag = 256u << 20;
  };

  explicit ImagePageRelease(int descriptor) : ImagePageRelease(descriptor, Distances()) {}
  ImagePageRelease(int descriptor, const Distances& distances);

  // Notes that length bytes were written at offset; called by the one thread that writes.
  void Written(uint64_t offset, uint64_t length);

 private:
  struct Stretch {
    uint64_t offset;
    uint64_t length;
    // m_written when the stretch was closed.
    uint64_t closedAt;
  };

  void ClosePending();
  void ReleaseBehind();
  // Asks for the stretches of from that are lag behind, oldest first; those asked move to then.
  void Ask(std::deque<Stretch>& from, uint64_t lag, std::deque<Stretch>* then);

  int m_descriptor;
  Distances m_distances;
  uint64_t m_pendingOffset = 0;
  uint64_t m_pendingLength = 0;
  uint64_t m_written = 0;
  // Closed stretches, oldest first, not yet dropped, and dropped once.
  std::deque<Stretch> m_closed;
  std::deque<Stretch> m_askedOnce;
};
