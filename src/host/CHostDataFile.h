#pragma once
#include <memory>
#include <string>

#include "host/SourceRoot.h"
#include "portable/PFile.h"

class SharedSourceFile;

// The data of one source file as the generator reads it: a descriptor opened beneath the source
// folder, or the reason it could not be opened, which every operation then answers so that the
// generator's error names the file and the cause. A large read into the window the host lent the
// generator is left to the image to copy from the file (see DirectFileCopies).
class CHostDataFile : public PFile {
 public:
  // Takes the descriptor over; without one, the file's error is the errno of the failed open.
  // The root, which may be null, tells whether reads can be left to the image.
  CHostDataFile(const SourceRoot::OpenedFile& file, std::wstring path, const SourceRoot* root = nullptr);
  CHostDataFile(const CHostDataFile&) = delete;
  CHostDataFile& operator=(const CHostDataFile&) = delete;
  ~CHostDataFile() override;

  // The file is read once, start to end; a second reader is not needed.
  PFile* Clone() override { return nullptr; }
  uint32_t Write(const void* buffer, uint32_t length, uint32_t* written) override;
  uint32_t Read(void* buffer, uint32_t length, uint32_t* read) override;
  uint32_t GetLastError() override { return m_lastError; }
  uint32_t GetPosition(uint64_t* position) override;
  uint32_t Seek(uint32_t origin, int64_t offset) override;
  uint32_t Close() override;
  const wchar_t* GetPath() override { return m_path.c_str(); }
  // The size when the file was opened: the file is read once, and a stat for every file of a
  // large folder costs more than the rest of its opening.
  uint32_t GetSize(uint64_t* size) override;
  uint32_t Truncate() override { return kFileErrorUnsupported; }
  uint32_t Delete() override { return kFileErrorUnsupported; }

 private:
  // True when the image copies the bytes instead; the file's position moves past them as if
  // they were read.
  bool LeftToTheImage(void* buffer, uint32_t length);
  // The system code of the current errno, kept as the last error.
  uint32_t Failed();
  uint32_t Unopened() const;

  int m_descriptor;
  std::shared_ptr<SharedSourceFile> m_shared;
  const SourceRoot* m_root;
  uint32_t m_openError;
  uint32_t m_lastError = 0;
  uint64_t m_size;
  std::wstring m_path;
};
