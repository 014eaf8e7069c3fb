#pragma once
#include <cstdint>
#include <vector>

// One bit per 2048-byte sector, least significant bit first; a set bit is an allocated sector.
class CSectorBitmap {
 public:
  explicit CSectorBitmap(int32_t bitCount = 0);

  void Release();
  // 1 when the bitmap now tracks bitCount sectors (contents kept), 0 when it stays as it was.
  int Resize(int32_t bitCount);
  int32_t GetBitCount() const { return m_bitCount; }

  void SetBit(int32_t index) { m_bytes[index >> 3] |= static_cast<uint8_t>(1u << (index & 7)); }
  void ClearBit(int32_t index) { m_bytes[index >> 3] &= static_cast<uint8_t>(~(1u << (index & 7))); }
  int TestBit(int32_t index) const { return (m_bytes[index >> 3] >> (index & 7)) & 1; }
  void SetRun(int32_t start, int32_t count);
  void ClearRun(int32_t start, int32_t count);
  // 1 with the first clear bit at or after *position; 0 when there is none before the end.
  int FindNextClear(int32_t* position) const;
  // 1 with the first set bit at or after *position; 0 at the end or once at least limit clear
  // bits were skipped in whole bytes (the position is then where the scan stopped).
  int FindNextSet(int32_t* position, int32_t limit) const;

 private:
  void FillRun(int32_t start, int32_t count, bool set);

  std::vector<uint8_t> m_bytes;
  int32_t m_bitCount = 0;
};
