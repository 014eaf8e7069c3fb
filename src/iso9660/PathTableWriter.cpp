#include "iso9660/PathTableWriter.h"

#include <algorithm>
#include <cstring>

#include "iso9660/CISO9660GeneratorError.h"
#include "iso9660/IsoFieldEncoders.h"

PathTableWriter::PathTableWriter(CSectorGroup* mGroup, CSectorGroup* lGroup, uint32_t* size)
    : m_mGroup(mGroup), m_lGroup(lGroup), m_size(size) {
  *m_size = 0;
}

int PathTableWriter::AddDirectory(const uint8_t* identifier, uint8_t identifierLength, uint32_t extent,
                                  uint16_t parent) {
  uint8_t l[264] = {}, m[264] = {};
  l[0] = m[0] = identifierLength;
  PutLittleEndian32(l + 2, extent);
  PutBigEndian32(m + 2, extent);
  l[6] = static_cast<uint8_t>(parent);
  l[7] = static_cast<uint8_t>(parent >> 8);
  PutBigEndian16(m + 6, parent);
  std::memcpy(l + 8, identifier, identifierLength);
  std::memcpy(m + 8, identifier, identifierLength);
  const uint32_t length = 8u + identifierLength;
  *m_size += length + (length & 1);
  return AppendBytes(l, m, length + (length & 1));
}

int PathTableWriter::AppendBytes(const uint8_t* lBytes, const uint8_t* mBytes, uint32_t length) {
  uint32_t done = 0;
  while (done < length) {
    if (m_room == 0) {
      m_l = m_lGroup->AddSector();
      if (!m_l) return RaiseISOError(CISO9660GeneratorOutOfMemoryError(L"PathTable", 47));
      m_m = m_mGroup->AddSector();
      if (!m_m) return RaiseISOError(CISO9660GeneratorOutOfMemoryError(L"PathTable", 48));
      m_room = 2048;
    }
    const uint32_t step = std::min(m_room, length - done);
    std::memcpy(m_l, lBytes + done, step);
    std::memcpy(m_m, mBytes + done, step);
    m_l += step;
    m_m += step;
    m_room -= step;
    done += step;
  }
  return 0;
}
