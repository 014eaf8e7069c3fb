#pragma once
#include <cstdint>

// Reads a boot catalogue as the compilation hands it over: the validation entry, the default
// entry, then sections, each a 32-byte header with its entry count followed by that many
// 32-byte entries.
class BootCatalogue {
 public:
  static constexpr int32_t kSize = 2048;
  static constexpr int32_t kEntrySize = 32;
  static constexpr int32_t kDefaultEntryOffset = 32;

  // Over kSize bytes that the caller keeps.
  explicit BootCatalogue(const uint8_t* bytes) : m_bytes(bytes) {}

  // The bytes the catalogue takes within the first `size` bytes, or -1 when it does not fit
  // there: sections announced as followed by more that do not come, or a size too short for
  // the two fixed entries and a section. Never more than `size`.
  int32_t UsedBytes(int32_t size) const;
  // UsedBytes / 32, or -1.
  int32_t EntryCount(int32_t size) const;

 private:
  const uint8_t* m_bytes;
};
