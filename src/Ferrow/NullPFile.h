#pragma once
#include <cstdint>

#include "portable/PFile.h"

// A file of a given size that reads as zeros and swallows writes: the zero gaps of a synthetic
// disk. Transfers neither check the size nor move the position, so a reader must bound its
// requests itself (a composed file reads each piece by its range).
class NullPFile : public PFile {
 public:
  explicit NullPFile(uint64_t size) : m_size(size) {}
  NullPFile(const NullPFile&) = default;

  PFile* Clone() override;
  uint32_t Write(const void* buffer, uint32_t length, uint32_t* written) override;
  uint32_t Read(void* buffer, uint32_t length, uint32_t* read) override;
  uint32_t GetLastError() override;
  uint32_t GetPosition(uint64_t* position) override;
  // No bounds are checked; from the end the offset counts back towards the start
  // (position = size - offset).
  uint32_t Seek(uint32_t origin, int64_t offset) override;
  uint32_t Close() override;
  const wchar_t* GetPath() override;
  uint32_t GetSize(uint64_t* size) override;
  // The size becomes the position.
  uint32_t Truncate() override;
  uint32_t Delete() override;

 private:
  uint64_t m_size;
  uint64_t m_position = 0;
};
