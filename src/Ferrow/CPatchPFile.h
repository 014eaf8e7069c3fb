#pragma once
#include <cstdint>
#include <memory>

#include "Ferrow/CPatch.h"
#include "portable/CDynArray.h"
#include "portable/PFile.h"

// A read-only view of a base file with byte patches laid over every read: the boot image's FAT
// boot sector gets its synthetic geometry without the host's file being copied or changed.
// The base is not owned; the patches are. Without a base every operation answers
// kFileErrorUnsupported.
class CPatchPFile : public PFile {
 public:
  explicit CPatchPFile(PFile* base) : m_base(base) {}
  CPatchPFile(const CPatchPFile&) = delete;
  CPatchPFile& operator=(const CPatchPFile&) = delete;
  ~CPatchPFile() override;

  // Over a clone of the base (which the new file owns), with copies of the patches; null when
  // either cannot be made.
  PFile* Clone() override;
  // Read only: the count is 0 and the answer kFileErrorUnsupported.
  uint32_t Write(const void* buffer, uint32_t length, uint32_t* written) override;
  // The base's bytes, with every patch that overlaps them copied over; a patch never adds bytes
  // beyond what the base delivered. The base's errors are answered as they are.
  uint32_t Read(void* buffer, uint32_t length, uint32_t* read) override;
  uint32_t GetLastError() override;
  uint32_t GetPosition(uint64_t* position) override;
  uint32_t Seek(uint32_t origin, int64_t offset) override;
  uint32_t Close() override;
  // The base's path, "?" without a base.
  const wchar_t* GetPath() override;
  uint32_t GetSize(uint64_t* size) override;
  uint32_t Truncate() override;
  uint32_t Delete() override;

  // 1 when the patch was added; 0 when it could not be made (no bytes, no memory, or bytes that
  // would reach past the last file offset).
  virtual int AddPatch(uint64_t offset, const void* bytes, uint32_t length);

 private:
  PFile* m_base;
  // Only a clone owns its base: the clone of the base it was made over, which no one else holds.
  std::unique_ptr<PFile> m_ownedBase;
  CDynArray<CPatch*> m_patches;
};
