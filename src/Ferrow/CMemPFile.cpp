/*
 * Serves file calls from the inherited byte array, with m_position as the one cursor for byte and
 * bit access. The typed writes and fills end in WriteBytes, which has GrowTo enlarge the array
 * before it copies and moves the cursor. Written bits gather in m_bitByte until there are eight,
 * so a run that stops inside a byte needs FlushBits, which Seek calls by itself. The PFile calls
 * answer 0 for success, whereas the typed writes answer 1.
 */
#include "Ferrow/CMemPFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

constexpr uint32_t kSourceCopyPiece = 1024;

}  // namespace

// Null bytes or a length of 0 give an empty file with status 0; Clone starts from such a file.
CMemPFile::CMemPFile(const void* bytes, uint32_t length) { SetData(bytes, length); }

CMemPFile::CMemPFile(PFile* source) {
  if (!source || source->GetLastError() != 0) {
    m_status = -1;
    return;
  }
  uint64_t saved = 0;
  if (source->GetPosition(&saved) != 0 || source->Seek(kSeekBegin, 0) != 0) {
    m_status = -1;
    return;
  }
  unsigned char piece[kSourceCopyPiece] = {};
  for (;;) {
    uint32_t read = 0;
    if (source->Read(piece, kSourceCopyPiece, &read) != 0) {
      m_status = -1;
      break;
    }
    if (read == 0) break;
    // The count is capped at the piece's size, so a source that reports more than was asked for
    // cannot make the copy run past the array.
    if (!WriteBytes(piece, std::min(read, kSourceCopyPiece))) {
      m_status = -1;
      break;
    }
  }
  // Reached after a failure too, because the loop breaks instead of returning, so the source is
  // sent back to its old position either way.
  source->Seek(kSeekBegin, static_cast<int64_t>(saved));
  // The copy reads from its first byte, as a file just opened does.
  m_position = 0;
}

PFile* CMemPFile::Clone() {
  try {
    auto* clone = new CMemPFile(nullptr, 0);
    clone->assign(begin(), end());
    return clone;
  } catch (const std::exception&) {
    return nullptr;
  }
}

uint32_t CMemPFile::Write(const void* buffer, uint32_t length, uint32_t* written) {
  if (!written || (!buffer && length)) return kFileErrorUnsupported;
  if (!WriteBytes(buffer, length)) {
    *written = 0;
    return 1;
  }
  *written = length;
  return 0;
}

uint32_t CMemPFile::Read(void* buffer, uint32_t length, uint32_t* read) {
  if (!read || (!buffer && length)) return kFileErrorUnsupported;
  if (length) std::memset(buffer, 0, length);
  uint64_t available = m_position < size() ? size() - m_position : 0;
  uint32_t copied = static_cast<uint32_t>(std::min<uint64_t>(available, length));
  if (copied) std::memcpy(buffer, data() + m_position, copied);
  // With 10 bytes, position 8 and length 4, the call counts 2 bytes and leaves the position at 12;
  // the next read then counts 0. Callers find the end by the count, not by an error.
  m_position += length;
  *read = copied;
  return 0;
}

// A status of -1 comes out as 0xFFFFFFFF, so callers compare with 0.
uint32_t CMemPFile::GetLastError() { return static_cast<uint32_t>(m_status); }

uint32_t CMemPFile::GetPosition(uint64_t* position) {
  if (!position) return kFileErrorUnsupported;
  *position = m_position;
  return 0;
}

uint32_t CMemPFile::Seek(uint32_t origin, int64_t offset) {
  // The flush comes first because it writes at the old position and may lengthen the file, which
  // the size taken next has to include.
  if (!FlushBits()) return 1;
  const int64_t fileSize = static_cast<int64_t>(size());
  switch (origin) {
    case kSeekNone:
      return 0;
    case kSeekBegin:
      if (offset < 0 || offset > fileSize) return kFileErrorUnsupported;
      m_position = static_cast<uint64_t>(offset);
      return 0;
    case kSeekEnd:
      if (offset > 0 || offset < -fileSize) return kFileErrorUnsupported;
      m_position = static_cast<uint64_t>(fileSize + offset);
      return 0;
    // A step of -5 needs a position of at least 5: -(offset + 1) is 4, which must be below the
    // position. Adding 1 before negating keeps the smallest int64_t from overflowing.
    case kSeekCurrent: {
      // The position may lie past the end after a read; moving back from there is allowed.
      if (offset < 0 && static_cast<uint64_t>(-(offset + 1)) >= m_position) {
        return kFileErrorUnsupported;
      }
      // With 10 bytes and position 4 the longest step is 5, to the last byte; 6 would reach the
      // end and is refused.
      if (offset > 0 && (m_position >= size() || static_cast<uint64_t>(offset) >= size() - m_position)) {
        return kFileErrorUnsupported;
      }
      // A negative offset becomes a large unsigned number, and the wrapping addition then
      // subtracts as intended.
      m_position += static_cast<uint64_t>(offset);
      return 0;
    }
    default:
      return kFileErrorUnsupported;
  }
}

// Nothing is released here: the bytes stay readable after Close, and after Delete as well.
uint32_t CMemPFile::Close() { return 0; }

const wchar_t* CMemPFile::GetPath() { return L"MemPFile"; }

uint32_t CMemPFile::GetSize(uint64_t* fileSize) {
  if (!fileSize) return kFileErrorUnsupported;
  *fileSize = size();
  return 0;
}

uint32_t CMemPFile::Truncate() { return kFileErrorUnsupported; }

uint32_t CMemPFile::Delete() { return 0; }

// A successful copy also clears an earlier status of -1. The position is not moved, so it may lie
// past the end of shorter data.
int32_t CMemPFile::SetData(const void* bytes, uint32_t length) {
  if (!bytes || !length) return m_status;
  m_status = 0;
  try {
    assign(static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + length);
  } catch (const std::exception&) {
    m_status = -1;
  }
  return m_status;
}

// The byte 0xA0 yields 1, 0, 1 and then zeros. m_position moves on only after the eighth bit.
int CMemPFile::ReadBit() {
  if (m_position >= size()) return 0;
  int bit = ((*this)[m_position] >> (7 - m_bitIndex)) & 1;
  if (++m_bitIndex == 8) {
    m_bitIndex = 0;
    ++m_position;
  }
  return bit;
}

uint64_t CMemPFile::ReadBits(uint32_t n) {
  uint64_t value = 0;
  for (uint32_t i = 0; i < n; ++i) value = (value << 1) | static_cast<uint64_t>(ReadBit());
  return value;
}

uint64_t CMemPFile::GetOffset() { return m_position; }

int CMemPFile::SetOffset(uint64_t position) {
  m_position = position;
  return position <= size() ? 1 : 0;
}

// byteCount may be at most 8, the size of the local array. For 0x1234 in two bytes the big-endian
// shifts are 8 and 0, giving 12 34; the little-endian ones are 0 and 8, giving 34 12.
int CMemPFile::WriteUnsigned(uint64_t value, unsigned byteCount, bool bigEndian) {
  unsigned char bytes[8];
  for (unsigned i = 0; i < byteCount; ++i) {
    unsigned shift = 8 * (bigEndian ? byteCount - 1 - i : i);
    bytes[i] = static_cast<unsigned char>(value >> shift);
  }
  return WriteBytes(bytes, byteCount);
}

int CMemPFile::WriteUInt64(uint64_t value, bool bigEndian) { return WriteUnsigned(value, 8, bigEndian); }

int CMemPFile::WriteUInt32(uint32_t value, bool bigEndian) { return WriteUnsigned(value, 4, bigEndian); }

int CMemPFile::WriteUInt16(uint16_t value, bool bigEndian) { return WriteUnsigned(value, 2, bigEndian); }

int CMemPFile::WriteByte(uint8_t value) { return WriteBytes(&value, 1); }

int CMemPFile::WriteString(const char* text) {
  if (!text) return 1;
  return WriteBytes(text, static_cast<uint32_t>(std::strlen(text)));
}

// Never shrinks the array: an end inside it succeeds at once, so overwriting existing bytes
// allocates nothing.
bool CMemPFile::GrowTo(uint64_t end) {
  if (end <= size()) return true;
  if (end > kMaximumSize) return false;
  try {
    resize(end);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

int CMemPFile::WriteBytes(const void* bytes, uint32_t length) {
  if (!length) return 1;
  // The position is tested before the addition because SetOffset accepts any 64-bit value, and
  // position + length could otherwise wrap to a small end.
  if (!bytes || m_position > kMaximumSize || !GrowTo(m_position + length)) return 0;
  std::memcpy(data() + m_position, bytes, length);
  m_position += length;
  return 1;
}

int CMemPFile::WriteBits(uint64_t value, uint32_t n) {
  for (uint32_t i = n; i-- > 0;) {
    // Bits above the value's 64 are zero.
    unsigned bit = i < 64 ? static_cast<unsigned>((value >> i) & 1) : 0;
    // Bits fill the byte from the top: writing 5 with n = 3 into an empty byte leaves 0xA0 and a
    // bit index of 3.
    m_bitByte = static_cast<uint8_t>(m_bitByte | (bit << (7 - m_bitIndex)));
    if (++m_bitIndex == 8) {
      // The gathered state is cleared before the write, so a failed write does not leave a full
      // byte behind with an index of 8.
      uint8_t complete = m_bitByte;
      m_bitByte = 0;
      m_bitIndex = 0;
      if (!WriteByte(complete)) return 0;
    }
  }
  return 1;
}

int CMemPFile::FlushBits() {
  if (m_bitIndex == 0) return 1;
  uint8_t stored = m_position < size() ? (*this)[m_position] : 0;
  // With three bits gathered the mask is 0x1F: a gathered 0xA0 over a stored 0xFF is written as
  // 0xBF, keeping the five stored bits that were not replaced.
  uint8_t keptMask = static_cast<uint8_t>((1u << (8 - m_bitIndex)) - 1);
  uint8_t complete = static_cast<uint8_t>(m_bitByte | (stored & keptMask));
  m_bitByte = 0;
  m_bitIndex = 0;
  return WriteByte(complete);
}

void CMemPFile::BeginBits() {}

void CMemPFile::ResetBitIndex() {
  m_bitByte = 0;
  m_bitIndex = 0;
}

// The fills stop at the first failed write, and the copies written before it stay in the file.
int CMemPFile::FillUInt64(uint64_t value, uint32_t count, bool bigEndian) {
  for (uint32_t i = 0; i < count; ++i) {
    if (!WriteUInt64(value, bigEndian)) return 0;
  }
  return 1;
}

int CMemPFile::FillUInt32(uint32_t value, uint32_t count, bool bigEndian) {
  for (uint32_t i = 0; i < count; ++i) {
    if (!WriteUInt32(value, bigEndian)) return 0;
  }
  return 1;
}

int CMemPFile::FillUInt16(uint16_t value, uint32_t count, bool bigEndian) {
  for (uint32_t i = 0; i < count; ++i) {
    if (!WriteUInt16(value, bigEndian)) return 0;
  }
  return 1;
}

int CMemPFile::FillByte(uint8_t value, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (!WriteByte(value)) return 0;
  }
  return 1;
}

// Repetitions follow each other without padding: eight runs of 3 bits make 3 bytes, while three
// runs make one byte and leave one bit gathered.
int CMemPFile::FillBits(uint64_t value, uint32_t bitCount, uint32_t repetitions) {
  for (uint32_t i = 0; i < repetitions; ++i) {
    if (!WriteBits(value, bitCount)) return 0;
  }
  return 1;
}

// The position stays put when the array shrinks; a read from past the new end counts 0, and a
// write there grows the array again.
int CMemPFile::SetSize(size_t count) {
  if (count > kMaximumSize) return 0;
  try {
    resize(count);
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}

// The status is not reset, so a file whose construction failed still reports -1.
void CMemPFile::RemoveAll() {
  clear();
  m_position = 0;
  ResetBitIndex();
}
