/*
 * Keeps its own copy of the patch bytes, so the caller's buffer may go once the constructor
 * returns; copying a patch duplicates them again.
 */
#include "Ferrow/CPatch.h"

#include <cstring>
#include <limits>
#include <new>

CPatch::CPatch(uint64_t offset, const void* bytes, uint32_t length) {
  // Comparing with the maximum minus length avoids the overflow it tests for. CPatchPFile::Read
  // relies on offset + length not wrapping.
  if ((!bytes && length) || offset > std::numeric_limits<uint64_t>::max() - length) throw EX_PATCH;
  // An empty patch still gets one byte, so m_bytes is non-null in every constructed patch.
  m_bytes = new (std::nothrow) unsigned char[length ? length : 1];
  if (!m_bytes) throw EX_PATCH;
  if (length) std::memcpy(m_bytes, bytes, length);
  m_length = length;
  m_offset = offset;
}

CPatch::CPatch(const CPatch& other) : CPatch(other.m_offset, other.m_bytes, other.m_length) {}

CPatch::~CPatch() {
  delete[] m_bytes;
  m_bytes = nullptr;
  m_length = 0;
  m_offset = 0;
}
