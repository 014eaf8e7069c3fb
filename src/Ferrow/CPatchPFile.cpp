/*
 * Reads through to a base file and then copies the overlapping parts of its patches over the bytes
 * in the caller's buffer. The base holds the position, so seeking here moves the base too. Patches
 * apply in list order, and where two overlap the later one wins. AddPatch fills the list, the
 * destructor frees it, and Clone replays it over a cloned base.
 */
#include "Ferrow/CPatchPFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

CPatchPFile::~CPatchPFile() {
  for (CPatch* patch : m_patches) delete patch;
}

PFile* CPatchPFile::Clone() {
  if (!m_base) return nullptr;
  std::unique_ptr<PFile> base(m_base->Clone());
  if (!base) return nullptr;
  // The local pointers own both new objects until every patch is copied, so each early return
  // frees them. The clone works with the raw base pointer and takes ownership only at the end.
  std::unique_ptr<CPatchPFile> clone(new (std::nothrow) CPatchPFile(base.get()));
  if (!clone) return nullptr;
  for (const CPatch* patch : m_patches) {
    if (!clone->AddPatch(patch->GetOffset(), patch->GetBytes(), patch->GetLength())) return nullptr;
  }
  clone->m_ownedBase = std::move(base);
  return clone.release();
}

uint32_t CPatchPFile::Write(const void*, uint32_t, uint32_t* written) {
  if (written) *written = 0;
  return kFileErrorUnsupported;
}

uint32_t CPatchPFile::Read(void* buffer, uint32_t length, uint32_t* read) {
  if (!m_base || !read) return kFileErrorUnsupported;
  uint64_t position = 0;
  // The position has to be taken before the read, which moves it; the patches are placed relative
  // to where the read began.
  if (uint32_t error = m_base->GetPosition(&position)) return error;
  if (uint32_t error = m_base->Read(buffer, length, read)) return error;
  // A base that claims more than was asked for still fills no more than the buffer.
  const uint64_t delivered = std::min(*read, length);
  if (delivered == 0) return 0;
  // The end is held at the largest offset instead of wrapping, since a wrapped end would lie below
  // the position and no patch would seem to overlap.
  const uint64_t readEnd = position > std::numeric_limits<uint64_t>::max() - delivered
                               ? std::numeric_limits<uint64_t>::max()
                               : position + delivered;
  auto* bytes = static_cast<unsigned char*>(buffer);
  for (const CPatch* patch : m_patches) {
    const uint64_t patchEnd = patch->GetOffset() + patch->GetLength();
    const uint64_t first = std::max(position, patch->GetOffset());
    const uint64_t last = std::min(readEnd, patchEnd);
    // For a read of 50 bytes at 100 and a patch of 20 bytes at 140, first is 140 and last is 150:
    // ten patch bytes go to buffer offset 40. Patches that lie outside the read, and empty ones,
    // are skipped.
    if (first >= last) continue;
    std::memcpy(bytes + (first - position), patch->GetBytes() + (first - patch->GetOffset()), last - first);
  }
  return 0;
}

uint32_t CPatchPFile::GetLastError() { return m_base ? m_base->GetLastError() : kFileErrorUnsupported; }

uint32_t CPatchPFile::GetPosition(uint64_t* position) {
  return m_base ? m_base->GetPosition(position) : kFileErrorUnsupported;
}

uint32_t CPatchPFile::Seek(uint32_t origin, int64_t offset) {
  return m_base ? m_base->Seek(origin, offset) : kFileErrorUnsupported;
}

uint32_t CPatchPFile::Close() { return m_base ? m_base->Close() : kFileErrorUnsupported; }

const wchar_t* CPatchPFile::GetPath() { return m_base ? m_base->GetPath() : L"?"; }

uint32_t CPatchPFile::GetSize(uint64_t* size) { return m_base ? m_base->GetSize(size) : kFileErrorUnsupported; }

uint32_t CPatchPFile::Truncate() { return m_base ? m_base->Truncate() : kFileErrorUnsupported; }

// Refused even with a base, so the underlying file is not deleted through this view.
uint32_t CPatchPFile::Delete() { return kFileErrorUnsupported; }

int CPatchPFile::AddPatch(uint64_t offset, const void* bytes, uint32_t length) {
  // Declared outside the try so that a patch already built can be freed when Add throws. If
  // construction itself throws, the pointer is still null. EX_PATCH is a plain enum value, not a
  // std::exception, and needs its own handler.
  CPatch* patch = nullptr;
  try {
    patch = new CPatch(offset, bytes, length);
    m_patches.Add(patch);
    return 1;
  } catch (CPatch::Exception) {
    return 0;
  } catch (const std::exception&) {
    delete patch;
    return 0;
  }
}
