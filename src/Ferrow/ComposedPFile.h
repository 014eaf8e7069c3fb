#pragma once
#include <cstdint>

#include "Ferrow/ComposedPiece.h"
#include "Ferrow/Range.h"
#include "Ferrow/RangeMap.h"
#include "portable/PFile.h"

// A row of other files shown as one, each at its own byte range: the boot image's synthetic
// disk (master boot record, zero gaps, the host's boot file) without copying any of them. The
// files are not owned. Bytes in a gap between ranges read as zeros and keep every later byte at
// its own offset.
class ComposedPFile : public virtual PFile, public RangeMap<Range<int64_t>, ComposedPiece> {
 public:
  ComposedPFile() = default;
  // The same pieces (sharing their files) at the same position.
  ComposedPFile(const ComposedPFile&) = default;

  // 0, or the file's error. A size of 0 takes the file's own size. A null file, or a range
  // outside the signed 64-bit offsets, answers kFileErrorUnsupported.
  virtual uint32_t AddFile(PFile* file, uint64_t start, uint64_t size);
  // At the end of the last range (0 for an empty file).
  virtual uint32_t AppendFile(PFile* file, uint64_t size);

  PFile* Clone() override;
  // Up to the end of the last range. A piece's error stops the read and is answered as it
  // is, with the bytes before it counted. A piece that delivers less than its range is
  // zero-filled so that later bytes stay in place, and the read then answers
  // kErrorHandleEof: the data the range promised is missing.
  uint32_t Read(void* buffer, uint32_t length, uint32_t* read) override;
  // Through to the pieces. Bytes that no range holds (a gap, or beyond the last range) cannot
  // be stored: the write stops there with kFileErrorUnsupported; a piece that takes fewer bytes
  // than offered stops it with kErrorDiskFull.
  uint32_t Write(const void* buffer, uint32_t length, uint32_t* written) override;
  // The first error of the pieces in range order, else 0.
  uint32_t GetLastError() override;
  uint32_t GetPosition(uint64_t* position) override;
  // No bounds are checked; from the end the offset counts back towards the start
  // (position = end of the last range - offset); kFileErrorUnsupported for an empty file.
  uint32_t Seek(uint32_t origin, int64_t offset) override;
  // Closes every piece in range order; stops at and answers the first failure.
  uint32_t Close() override;
  const wchar_t* GetPath() override;
  // The end of the last range; kFileErrorUnsupported for an empty file.
  uint32_t GetSize(uint64_t* size) override;
  // The ranges from the position on are dropped.
  uint32_t Truncate() override;
  uint32_t Delete() override;

 private:
  using ByteRange = Range<int64_t>;

  int64_t EndOfLastRange() const;
  // The request [position, position + length) cut at the end of the last range; empty when the
  // position lies at or past it.
  ByteRange RequestOf(uint32_t length) const;

  uint64_t m_position = 0;
};
