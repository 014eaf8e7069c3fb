/*
 * Presents a row of parts as one file by cutting each position into a part index and an offset
 * with m_partSize. The logical position lives in m_position alone, so Read and Write seek inside a
 * part before they transfer. AddPart appends at the end, for Write and SeekFromBeginning, and
 * Truncate removes from the end, which keeps each part's index in step with its name. RemoveNames
 * changes the rules for the rest of the object's life: Close then does nothing, and DiscardPart
 * closes parts instead of deleting them by name.
 */
#include "portable/CSplittedCachePFile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/FileSystemCalls.h"
#include "portable/CPortableFile.h"
#include "portable/CPortableUnBufWinPFile.h"
#include "portable/FormatWideString.h"
#include "portable/TempFolders.h"
#include "portable/VolumeLimits.h"

namespace {

constexpr uint32_t kPastTheData = 1;

// Rounds down to whole units but never below one: 2.5 units become 2, and 0.3 of a unit becomes 1.
// The lower bound also keeps the part size from being 0, by which positions are divided.
uint64_t WholeTransferUnits(uint64_t bytes) {
  constexpr uint64_t kUnit = CPortableUnBufWinPFile::kTransferUnit;
  return std::max(bytes / kUnit * kUnit, kUnit);
}

}  // namespace

CSplittedCachePFile::CSplittedCachePFile(const wchar_t* baseName, bool create,
                                         uint64_t largestPart)
    : m_baseName(baseName ? baseName : L""),
      m_created(create),
      m_partMode(create ? kPortableOpenReadWrite | kPortableOpenUnbuffered | kPortableOpenPrivateNew
                        : kPortableOpenRead | kPortableOpenUnbuffered) {
  if (!create) {
    OpenExistingParts();
    return;
  }
  uint64_t volumeLimit = 0;
  GetMaxFileSize(m_baseName.c_str(), &volumeLimit);
  // A given largestPart can only lower the volume's limit, never raise it; 0 stands for no wish of
  // the caller.
  m_partSize = WholeTransferUnits(largestPart ? std::min(largestPart, volumeLimit) : volumeLimit);
  std::unique_ptr<PFile> first = CreatePart(m_baseName);
  if (!first) {
    m_lastError = kFileErrorUnsupported;
    return;
  }
  m_lastError = first->GetLastError();
  if (m_lastError == 0) m_lastError = ProbePart(first.get());
  // The part joins the row only when it works, so a failed construction leaves m_parts empty and
  // the reason in m_lastError.
  if (m_lastError == 0) m_parts.push_back(std::move(first));
}

void CSplittedCachePFile::OpenExistingParts() {
  CPortableFile first(m_baseName.c_str(), kPortableOpenRead);
  uint64_t size = 0;
  m_lastError = first.GetLastError();
  if (m_lastError == 0) m_lastError = first.GetSize(&size);
  if (m_lastError != 0) return;
  // Every position is cut into a part and an offset by the part size.
  if (size == 0) {
    m_lastError = kFileErrorUnsupported;
    return;
  }
  m_partSize = size;
  // Counts up until a name is missing: with .001 and .003 present but no .002, the row ends after
  // .001. A part that exists but can't be opened also ends the search; the parts before it stay
  // usable and m_lastError tells of the failure.
  for (uint32_t index = 0;; ++index) {
    std::wstring name = GetPartName(index);
    if (!CPortableFile(name.c_str(), kPortableOpenRead).Exists()) break;
    std::unique_ptr<PFile> part = CreatePart(name);
    uint32_t answer = part ? part->GetLastError() : kFileErrorUnsupported;
    if (answer == 0) answer = ProbePart(part.get());
    if (answer != 0) {
      m_lastError = answer;
      break;
    }
    m_parts.push_back(std::move(part));
  }
}

CSplittedCachePFile::~CSplittedCachePFile() {
  for (auto& part : m_parts) part->Close();
}

std::wstring CSplittedCachePFile::GetPartName(uint32_t index) const {
  if (index == 0) return m_baseName;
  return m_baseName + FormatWideString(L".%03d", static_cast<int>(index));
}

std::unique_ptr<PFile> CSplittedCachePFile::CreatePart(const std::wstring& name) const {
  try {
    return std::make_unique<CPortableFile>(name.c_str(), m_partMode);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Reads zero bytes, which moves no data but lets a part report an error before it is accepted into
// m_parts.
uint32_t CSplittedCachePFile::ProbePart(PFile* part) {
  if (!part) return kFileErrorUnsupported;
  char unused = 0;
  uint32_t count = 0;
  return part->Read(&unused, 0, &count);
}

uint32_t CSplittedCachePFile::AddPart() {
  if (m_namesRemoved) return kFileErrorUnsupported;
  // The current count is the new part's index, so the name fits only if parts are appended without
  // gaps.
  std::unique_ptr<PFile> part = CreatePart(GetPartName(static_cast<uint32_t>(m_parts.size())));
  if (!part || part->GetLastError() != 0 || ProbePart(part.get()) != 0) {
    return kFileErrorUnsupported;
  }
  m_parts.push_back(std::move(part));
  return 0;
}

// Sets the part's length by seeking to size and truncating there, which extends a shorter part
// without writing data through this object.
uint32_t CSplittedCachePFile::FillPart(PFile* part, uint64_t size) {
  if (part->Seek(kSeekBegin, static_cast<int64_t>(size)) != 0) return kFileErrorUnsupported;
  return part->Truncate() != 0 ? kFileErrorUnsupported : 0;
}

PFile* CSplittedCachePFile::Clone() { return nullptr; }

uint32_t CSplittedCachePFile::Read(void* buffer, uint32_t length, uint32_t* read) {
  if (!buffer || !read) return kFileErrorUnsupported;
  *read = 0;
  auto* destination = static_cast<unsigned char*>(buffer);
  uint64_t rest = length;
  uint32_t answer = 0;
  while (rest > 0 && answer == 0) {
    // With a part size of 0x1000, position 0x1800 falls into part 1 at offset 0x800.
    uint64_t index = m_position / m_partSize;
    uint64_t offset = m_position % m_partSize;
    uint64_t onDisk = 0;
    // The stored size of the part bounds the read, not m_partSize, because a part may be only
    // partly filled. A part that ends at or before the offset ends the whole read.
    if (index >= m_parts.size() || m_parts[index]->GetSize(&onDisk) != 0 || onDisk <= offset) {
      answer = kPastTheData;
      break;
    }
    PFile* part = m_parts[index].get();
    uint64_t available = std::min(onDisk - offset, rest);
    answer = part->Seek(kSeekBegin, static_cast<int64_t>(offset));
    while (answer == 0 && available > 0) {
      // Larger requests go out in pieces: 0xFFFFFFFF bytes within one part become two of
      // 0x7FFFFFFF and one of 1.
      auto piece = static_cast<uint32_t>(std::min(available, m_largestTransfer));
      uint32_t got = 0;
      answer = part->Read(destination + *read, piece, &got);
      // Without this a part that answers success with no bytes would keep the loop running
      // forever.
      if (answer == 0 && got == 0) answer = kPastTheData;
      // Counted even when the read failed, so that the position matches the bytes handed over.
      m_position += got;
      *read += got;
      rest -= got;
      available -= got;
    }
  }
  std::memset(destination + *read, 0, length - *read);
  return answer;
}

uint32_t CSplittedCachePFile::Write(const void* buffer, uint32_t length, uint32_t* written) {
  if (!buffer || !written || !m_created) return kFileErrorUnsupported;
  *written = 0;
  const auto* source = static_cast<const unsigned char*>(buffer);
  uint64_t rest = length;
  while (rest > 0) {
    uint64_t index = m_position / m_partSize;
    uint64_t offset = m_position % m_partSize;
    // The position stands just behind the last part, so the file grows by one. Filling a part
    // exactly adds nothing until more bytes follow. A position further out is refused below, since
    // the parts between would be missing.
    if (index == m_parts.size()) {
      if (uint32_t answer = AddPart()) return answer;
    }
    if (index >= m_parts.size()) return kFileErrorUnsupported;
    PFile* part = m_parts[index].get();
    uint64_t room = std::min(m_partSize - offset, rest);
    if (uint32_t answer = part->Seek(kSeekBegin, static_cast<int64_t>(offset))) return answer;
    while (room > 0) {
      auto piece = static_cast<uint32_t>(std::min(room, m_largestTransfer));
      uint32_t put = 0;
      uint32_t answer = part->Write(source + *written, piece, &put);
      // Advanced before the answer is tested, so after a failure the position and *written cover
      // what did reach the part.
      m_position += put;
      *written += put;
      rest -= put;
      room -= put;
      if (answer != 0) return answer;
      // A success that wrote nothing would repeat the same piece endlessly.
      if (put == 0) return kFileErrorUnsupported;
    }
  }
  return 0;
}

uint32_t CSplittedCachePFile::GetLastError() { return m_lastError; }

uint32_t CSplittedCachePFile::GetPosition(uint64_t* position) {
  if (!position) return kFileErrorUnsupported;
  *position = m_position;
  return 0;
}

uint32_t CSplittedCachePFile::SeekFromBeginning(int64_t offset) {
  if (offset < 0) return kFileErrorUnsupported;
  auto target = static_cast<uint64_t>(offset);
  uint64_t index = target / m_partSize;
  // Without names no part can be added: refused before the last part is filled for one.
  if (m_namesRemoved && index >= m_parts.size()) return kFileErrorUnsupported;
  // Only a target in the last part or beyond touches the disk; one in an earlier part just moves
  // m_position. With one part of size 0x1000, target 0x2800 has index 2: part 0 is filled and part
  // 1 added, part 1 is filled and part 2 added, and part 2 is then moved to 0x800.
  if (m_parts.empty() || index + 1 >= m_parts.size()) {
    while (m_parts.empty() || index + 1 > m_parts.size()) {
      if (!m_parts.empty() && FillPart(m_parts.back().get(), m_partSize) != 0) {
        return kFileErrorUnsupported;
      }
      if (AddPart() != 0) return kFileErrorUnsupported;
    }
    if (m_parts[index]->Seek(kSeekBegin, static_cast<int64_t>(target % m_partSize)) != 0) {
      return kFileErrorUnsupported;
    }
  }
  // Reached only on success, so a refused seek keeps the old position, though parts added on the
  // way remain.
  m_position = target;
  return 0;
}

uint32_t CSplittedCachePFile::Seek(uint32_t origin, int64_t offset) {
  switch (origin) {
    case kSeekBegin: return SeekFromBeginning(offset);
    case kSeekEnd: {
      uint64_t size = 0;
      if (uint32_t answer = GetSize(&size)) return answer;
      // A negative offset counts back from the end; a sum below 0 is refused by SeekFromBeginning.
      return SeekFromBeginning(static_cast<int64_t>(size) + offset);
    }
    case kSeekCurrent: return SeekFromBeginning(static_cast<int64_t>(m_position) + offset);
    default: return kFileErrorUnsupported;
  }
}

// Once the names are gone, closing a part would free its data while this object still reads it:
// the parts are closed only when the file is deleted or destroyed.
uint32_t CSplittedCachePFile::Close() {
  if (m_namesRemoved) return 0;
  uint32_t first = 0;
  for (auto& part : m_parts) {
    uint32_t answer = part->Close();
    // A failing part does not stop the loop: the others are still closed, and the first error is
    // the answer.
    if (first == 0) first = answer;
  }
  return first;
}

const wchar_t* CSplittedCachePFile::GetPath() { return m_baseName.c_str(); }

uint32_t CSplittedCachePFile::GetSize(uint64_t* size) {
  if (!size) return kFileErrorUnsupported;
  *size = 0;
  for (auto& part : m_parts) {
    uint64_t bytes = 0;
    if (uint32_t answer = part->GetSize(&bytes)) return answer;
    *size += bytes;
  }
  return 0;
}

uint32_t CSplittedCachePFile::Truncate() {
  if (!m_created) return kFileErrorUnsupported;
  uint64_t index = m_position / m_partSize;
  uint64_t offset = m_position % m_partSize;
  // Refused before anything is cut, so that a refusal changes nothing.
  if (m_namesRemoved && m_parts.size() > index + (offset != 0 ? 1 : 0)) return kFileErrorUnsupported;
  // A cut inside a part keeps that part and removes those after it. With offset 0 the part at the
  // position goes as well, so truncating at position 0 leaves no parts, and the next write makes
  // part 0 again under the base name.
  if (offset != 0) {
    if (index >= m_parts.size()) return kFileErrorUnsupported;
    PFile* part = m_parts[index].get();
    uint32_t answer = part->Seek(kSeekBegin, static_cast<int64_t>(offset));
    if (answer == 0) answer = part->Truncate();
    if (answer != 0) return answer;
    ++index;
  }
  uint32_t first = 0;
  while (m_parts.size() > index) {
    // Works from the back, so the remaining parts keep the indices their names are built from.
    uint32_t answer = DiscardPart(*m_parts.back());
    if (first == 0) first = answer;
    m_parts.pop_back();
  }
  return first;
}

uint32_t CSplittedCachePFile::Delete() {
  // After RemoveNames this call does nothing, and DiscardPart below is what closes the parts.
  uint32_t first = Close();
  for (auto& part : m_parts) {
    uint32_t answer = DiscardPart(*part);
    if (first == 0) first = answer;
  }
  // The folder goes after the parts in it; RemoveNames has already removed it if the names are
  // gone.
  if (m_created && !m_namesRemoved) RemoveTempFileFolder(m_baseName.c_str());
  return first;
}

uint32_t CSplittedCachePFile::DiscardPart(PFile& part) { return m_namesRemoved ? part.Close() : part.Delete(); }

uint32_t CSplittedCachePFile::RemoveNames() {
  if (m_namesRemoved) return 0;
  bool removedAll = true;
  for (uint32_t index = 0; index < m_parts.size(); ++index) {
    // The compound assignment does not short-circuit, so each name is tried even after one could
    // not be removed.
    removedAll &= platform::DeleteFileW(GetPartName(index).c_str()) != 0;
  }
  // A part that kept its name is still deleted by name, with the folder, when the file is.
  if (!removedAll) return kFileErrorUnsupported;
  m_namesRemoved = true;
  if (m_created) RemoveTempFileFolder(m_baseName.c_str());
  return 0;
}
