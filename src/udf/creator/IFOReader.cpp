#include "udf/creator/IFOReader.h"

#include <cstring>

#include "portable/PFile.h"

uint32_t BigEndian16At(const uint8_t* bytes) { return uint32_t{bytes[0]} << 8 | bytes[1]; }

uint32_t BigEndian32At(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

bool IFOReader::Read(int64_t offset, uint8_t* out, uint32_t count) {
  std::memset(out, 0, count);
  if (!m_file || offset < 0 || offset > kLargestFile || count > kLargestFile - offset) return false;
  if (m_file->Seek(kSeekBegin, offset) != 0) return false;
  // A file may deliver its bytes in pieces; a piece of nothing is its end.
  uint32_t done = 0;
  while (done < count) {
    uint32_t read = 0;
    const uint32_t error = m_file->Read(out + done, count - done, &read);
    if (read == 0 || read > count - done) break;
    done += read;
    if (error != 0) break;
  }
  if (done == count) return true;
  std::memset(out, 0, count);
  return false;
}

bool IFOReader::ReadBigEndian16(int64_t offset, uint32_t* value) {
  uint8_t bytes[2];
  const bool read = Read(offset, bytes, sizeof bytes);
  *value = BigEndian16At(bytes);
  return read;
}

bool IFOReader::ReadBigEndian32(int64_t offset, uint32_t* value) {
  uint8_t bytes[4];
  const bool read = Read(offset, bytes, sizeof bytes);
  *value = BigEndian32At(bytes);
  return read;
}

bool IFOReader::ReadBlock(int64_t offset, uint32_t count, std::vector<uint8_t>* out) {
  out->assign(count, 0);
  return count == 0 || Read(offset, out->data(), count);
}
