#pragma once
#include <cstddef>
#include <cstdint>

#include "portable/CDynArray.h"
#include "portable/PFile.h"

// A whole file held as a byte array (the array's size is the file's size), with typed writes in
// either byte order and bit-level writes and reads, most significant bit first. The boot image
// builder keeps its master boot record and the isolinux boot file in one.
//
// A memory file never grows beyond 4 GiB - 1 bytes: a write or resize past that fails instead
// of wrapping the position or asking for more memory than any boot file needs.
class CMemPFile : public PFile, public CDynArray<unsigned char> {
 public:
  static constexpr uint64_t kMaximumSize = 0xFFFFFFFF;

  CMemPFile(const void* bytes, uint32_t length);
  // A copy of the source's bytes from its beginning; the source's position is kept. A source
  // that cannot be read whole leaves the status at -1, so that a cut copy is never taken for
  // the file.
  explicit CMemPFile(PFile* source);
  ~CMemPFile() override = default;

  // A new memory file over a copy of the bytes, at position 0.
  PFile* Clone() override;
  // 0 with every byte taken; 1 with nothing taken when the file cannot grow.
  uint32_t Write(const void* buffer, uint32_t length, uint32_t* written) override;
  // The buffer is zero-filled over length, the bytes up to the end are copied and counted, and
  // the position moves by the whole length, also beyond the end.
  uint32_t Read(void* buffer, uint32_t length, uint32_t* read) override;
  // The status: 0, or -1 after a failed construction or SetData.
  uint32_t GetLastError() override;
  uint32_t GetPosition(uint64_t* position) override;
  // Gathered bits are written first (failure: 1). From the beginning: 0 up to the size; from
  // the end: -size up to 0; from the current position: not before 0 and, moving forward,
  // strictly below the size. Anything else answers kFileErrorUnsupported and does not move.
  uint32_t Seek(uint32_t origin, int64_t offset) override;
  uint32_t Close() override;
  const wchar_t* GetPath() override;
  uint32_t GetSize(uint64_t* size) override;
  using CDynArray<unsigned char>::GetSize;
  // Not supported: kFileErrorUnsupported.
  uint32_t Truncate() override;
  uint32_t Delete() override;

  // Replaces the bytes with a copy of these; null bytes or a length of 0 change nothing.
  // Answers the status.
  virtual int32_t SetData(const void* bytes, uint32_t length);
  // 0 at or past the end.
  virtual int ReadBit();
  // n bits, the first read becomes the most significant.
  virtual uint64_t ReadBits(uint32_t n);
  virtual uint64_t GetOffset();
  // The position is set either way; 1 when it does not pass the size.
  virtual int SetOffset(uint64_t position);
  // The typed writes answer 1, or 0 when the file cannot grow.
  virtual int WriteUInt64(uint64_t value, bool bigEndian);
  virtual int WriteUInt32(uint32_t value, bool bigEndian);
  virtual int WriteUInt16(uint16_t value, bool bigEndian);
  virtual int WriteByte(uint8_t value);
  // The characters without the terminator.
  virtual int WriteString(const char* text);
  // The array grows to position + length when that is larger (new bytes are zero); the bytes
  // land at the position, which moves past them.
  virtual int WriteBytes(const void* bytes, uint32_t length);
  // The bits n-1 down to 0 of the value; a byte is written whenever eight bits are gathered.
  virtual int WriteBits(uint64_t value, uint32_t n);
  // Completes a partly gathered byte with the low bits of the byte at the position (zero bits
  // at or past the end) and writes it.
  virtual int FlushBits();
  virtual void BeginBits();
  // Drops the gathered bits.
  virtual void ResetBitIndex();
  // The fills repeat one write; 1 when every write succeeded, also for a count of 0.
  virtual int FillUInt64(uint64_t value, uint32_t count, bool bigEndian);
  virtual int FillUInt32(uint32_t value, uint32_t count, bool bigEndian);
  virtual int FillUInt16(uint16_t value, uint32_t count, bool bigEndian);
  virtual int FillByte(uint8_t value, uint32_t count);
  virtual int FillBits(uint64_t value, uint32_t bitCount, uint32_t repetitions);
  // 0 when the array cannot take that size.
  int SetSize(size_t count) override;

  // Clears the bytes, the position and the gathered bits.
  void RemoveAll() override;

 private:
  int WriteUnsigned(uint64_t value, unsigned byteCount, bool bigEndian);
  // Grows the array so that it holds the byte before `end`; false when it cannot.
  bool GrowTo(uint64_t end);

  int32_t m_status = 0;
  // Kept in 64 bits so that reads past the end or a far SetOffset never wrap it back into the
  // file.
  uint64_t m_position = 0;
  uint8_t m_bitByte = 0;
  uint32_t m_bitIndex = 0;
};
