#pragma once
#include "portable/CPortableBaseWinPFile.h"

// An ordinary, system-buffered disk file. It opens on its first transfer, seek or position query
// and reopens in its stored mode after a close.
class CPortableWinPFile : public CPortableBaseWinPFile {
 public:
  CPortableWinPFile(const wchar_t* path, uint32_t openMode, IPortableFileErrorSink* sink);
  ~CPortableWinPFile() override;

  // A closed file object on the same path and mode, without a sink.
  PFile* Clone() override;
  // The buffer is zero-filled over length first; at the end of the file: 0 with a count of 0.
  uint32_t Read(void* buffer, uint32_t length, uint32_t* read) override;
  uint32_t Write(const void* buffer, uint32_t length, uint32_t* written) override;
  // An origin beyond kSeekCurrent answers kErrorInvalidFunction once the file is open.
  uint32_t Seek(uint32_t origin, int64_t offset) override;
  // A null out pointer answers 0.
  uint32_t GetPosition(uint64_t* position) override;
  uint32_t Close() override;
  // Write mode creates the file, or empties it the first time this object opens it for
  // writing; later reopens keep what was written, so that closing between transfers (or the
  // size query, which closes) never loses data.
  uint32_t Open(uint32_t openMode) override;

 private:
  bool m_emptiedForWriting = false;
};
