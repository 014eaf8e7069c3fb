/*
 * Shows several files as one by mapping byte ranges to pieces, with a position of its own that
 * Read and Write advance. AddFile records a range; a transfer is cut at the end of the last range,
 * split over the pieces it overlaps, and each piece is moved to the matching offset first. The
 * pieces are shared with clones, so they must outlive both, and their own file positions change
 * with each transfer.
 */
#include "Ferrow/ComposedPFile.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>

#include "platform/SystemError.h"

namespace {

constexpr uint64_t kLargestOffset = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());

}  // namespace

uint32_t ComposedPFile::AddFile(PFile* file, uint64_t start, uint64_t size) {
  if (!file) return kFileErrorUnsupported;
  // A file that is itself empty leaves size at 0; Insert then adds nothing and the answer is still
  // 0.
  if (size == 0) {
    if (uint32_t error = file->GetSize(&size)) return error;
  }
  // Tested by subtraction, because start + size could wrap around in 64 bits and pass as a small
  // number.
  if (start > kLargestOffset || size > kLargestOffset - start) return kFileErrorUnsupported;
  Insert(ByteRange(static_cast<int64_t>(start), static_cast<int64_t>(start + size)),
         ComposedPiece{file, static_cast<int64_t>(start)});
  return 0;
}

uint32_t ComposedPFile::AppendFile(PFile* file, uint64_t size) {
  return AddFile(file, static_cast<uint64_t>(EndOfLastRange()), size);
}

int64_t ComposedPFile::EndOfLastRange() const { return empty() ? 0 : std::prev(end())->first.end; }

ComposedPFile::ByteRange ComposedPFile::RequestOf(uint32_t length) const {
  const uint64_t fileEnd = static_cast<uint64_t>(EndOfLastRange());
  if (m_position >= fileEnd) return ByteRange(0, 0);
  // The sum cannot wrap: m_position is below fileEnd here, which fits a signed 64-bit offset, and
  // length has only 32 bits.
  const uint64_t requestEnd = std::min<uint64_t>(fileEnd, m_position + length);
  return ByteRange(static_cast<int64_t>(m_position), static_cast<int64_t>(requestEnd));
}

PFile* ComposedPFile::Clone() {
  // Copying the map allocates memory and may throw; the caller gets null instead of an exception.
  try {
    return new ComposedPFile(*this);
  } catch (const std::exception&) {
    return nullptr;
  }
}

uint32_t ComposedPFile::Read(void* buffer, uint32_t length, uint32_t* read) {
  if (!read || (!buffer && length)) return kFileErrorUnsupported;
  *read = 0;
  const ByteRange request = RequestOf(length);
  if (request.IsEmpty()) return 0;
  auto* bytes = static_cast<unsigned char*>(buffer);
  // Every byte is placed at its own offset from the request's start, so that a gap or a short
  // piece never moves the bytes after it.
  auto placed = [&](int64_t upTo) {
    uint32_t count = static_cast<uint32_t>(upTo - request.start);
    // Adds just the bytes placed since the last call, so m_position and the count stay in step
    // even when the loop returns early.
    m_position += count - *read;
    *read = count;
  };
  bool pieceCameShort = false;
  // With ranges [0, 512) and [1024, 2048), a request for [256, 1280) takes 256 bytes from the
  // first piece, 512 zeros for the gap and 256 bytes from the second piece.
  auto [first, last] = equal_range(request);
  for (auto it = first; it != last; ++it) {
    const ByteRange overlap = ByteRange::Intersect(it->first, request);
    std::memset(bytes + *read, 0, static_cast<size_t>(overlap.start - request.start) - *read);
    placed(overlap.start);
    // Turns a composed offset into one of the piece's file: with origin 512, an overlap that
    // starts at 612 seeks to 100.
    if (uint32_t error = it->second.file->Seek(kSeekBegin, overlap.start - it->second.origin)) return error;
    const uint32_t wanted = static_cast<uint32_t>(overlap.end - overlap.start);
    uint32_t got = 0;
    uint32_t error = it->second.file->Read(bytes + *read, wanted, &got);
    // The steps below need got to be no larger than wanted, since wanted - got is unsigned and
    // would wrap to a huge fill length.
    got = std::min(got, wanted);
    if (error) {
      // Bytes delivered before the error still count, and the position is left just after them.
      placed(overlap.start + got);
      return error;
    }
    if (got < wanted) {
      std::memset(bytes + *read + got, 0, wanted - got);
      pieceCameShort = true;
    }
    placed(overlap.end);
  }
  // A request may end inside a gap: with the ranges above, [256, 700) leaves 188 bytes after the
  // first piece, which become zeros here.
  std::memset(bytes + *read, 0, static_cast<size_t>(request.end - request.start) - *read);
  placed(request.end);
  return pieceCameShort ? static_cast<uint32_t>(platform::kErrorHandleEof) : 0u;
}

uint32_t ComposedPFile::Write(const void* buffer, uint32_t length, uint32_t* written) {
  if (!written || (!buffer && length)) return kFileErrorUnsupported;
  *written = 0;
  const ByteRange request = RequestOf(length);
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  int64_t next = request.start;
  if (!request.IsEmpty()) {
    auto [first, last] = equal_range(request);
    for (auto it = first; it != last; ++it) {
      const ByteRange overlap = ByteRange::Intersect(it->first, request);
      // Read can fill a gap, but Write has nowhere to store its bytes, so each overlap must begin
      // where the last one ended. Bytes written before the gap stay counted.
      if (overlap.start != next) return kFileErrorUnsupported;
      if (uint32_t error = it->second.file->Seek(kSeekBegin, overlap.start - it->second.origin)) return error;
      const uint32_t offered = static_cast<uint32_t>(overlap.end - overlap.start);
      uint32_t taken = 0;
      uint32_t error = it->second.file->Write(bytes + *written, offered, &taken);
      taken = std::min(taken, offered);
      *written += taken;
      m_position += taken;
      if (error) return error;
      if (taken < offered) return platform::kErrorDiskFull;
      next = overlap.end;
    }
  }
  // Bytes are left over when the request was cut at the end of the last range or ran into a gap
  // after the last piece it reached. A length of 0 answers 0.
  return *written < length ? kFileErrorUnsupported : 0;
}

uint32_t ComposedPFile::GetLastError() {
  for (auto& [range, piece] : *this) {
    if (uint32_t error = piece.file->GetLastError()) return error;
  }
  return 0;
}

uint32_t ComposedPFile::GetPosition(uint64_t* position) {
  if (!position) return kFileErrorUnsupported;
  *position = m_position;
  return 0;
}

uint32_t ComposedPFile::Seek(uint32_t origin, int64_t offset) {
  switch (origin) {
    case kSeekNone:
      return 0;
    case kSeekBegin:
      m_position = static_cast<uint64_t>(offset);
      return 0;
    case kSeekEnd:
      if (empty()) return kFileErrorUnsupported;
      // A negative offset lands beyond the end: with the end at 4096, -512 gives 4608, where Read
      // answers 0 with no bytes.
      m_position = static_cast<uint64_t>(EndOfLastRange()) - static_cast<uint64_t>(offset);
      return 0;
    case kSeekCurrent:
      m_position += static_cast<uint64_t>(offset);
      return 0;
    default:
      return kFileErrorUnsupported;
  }
}

uint32_t ComposedPFile::Close() {
  // Clones share these files, so closing them here closes them for the clones too.
  for (auto& [range, piece] : *this) {
    if (uint32_t error = piece.file->Close()) return error;
  }
  return 0;
}

const wchar_t* ComposedPFile::GetPath() { return L"COMPOSEDFILE"; }

uint32_t ComposedPFile::GetSize(uint64_t* size) {
  if (!size || empty()) return kFileErrorUnsupported;
  *size = static_cast<uint64_t>(EndOfLastRange());
  return 0;
}

uint32_t ComposedPFile::Truncate() {
  if (empty()) return kFileErrorUnsupported;
  const int64_t fileEnd = EndOfLastRange();
  // A piece that spans the position keeps its front part. Only the map changes; the files behind
  // it are not shortened. At or past the end nothing is dropped, and the size does not grow.
  if (m_position < static_cast<uint64_t>(fileEnd)) Erase(ByteRange(static_cast<int64_t>(m_position), fileEnd));
  return 0;
}

uint32_t ComposedPFile::Delete() { return kFileErrorUnsupported; }
