#pragma once
#include <cstdint>
#include <string>

class DirectFileCopies;
class FileReadAhead;

// The source folder, held open for the whole run: every file of the image is opened beneath it,
// so a folder or link that is swapped in after the walk cannot lead the reads out of it.
class SourceRoot {
 public:
  // Opens the folder; check IsOpen.
  explicit SourceRoot(const std::string& folder);
  SourceRoot(const SourceRoot&) = delete;
  SourceRoot& operator=(const SourceRoot&) = delete;
  ~SourceRoot();

  bool IsOpen() const { return m_descriptor >= 0; }
  // The errno of a failed open.
  int OpenError() const { return m_openError; }
  int Descriptor() const { return m_descriptor; }
  // The folder's absolute path with no symbolic links in it.
  const std::string& Path() const { return m_path; }
  const std::wstring& WidePath() const { return m_widePath; }

  struct OpenedFile {
    int descriptor = -1;
    // The errno when there is no descriptor.
    int error = 0;
    // The size when it was opened.
    uint64_t size = 0;
  };
  // Opens the regular file at the path relative to the folder for reading, following no
  // symbolic link on the way; a file that is not a regular file any more answers EINVAL, so a
  // FIFO put in its place cannot stall the read.
  OpenedFile OpenFile(const std::string& relativePath) const;
  // Opens the folder at the path relative to the folder, following no symbolic link on the way;
  // -1 with errno set when it cannot be opened. The source folder itself is the empty path.
  int OpenFolder(const std::string& relativePath) const;

  // The read-ahead whose prepared contents the files beneath the folder are read from first, or
  // null. It registers itself before the transfer starts and leaves after the transfer ended.
  FileReadAhead* ReadAhead() const { return m_readAhead; }
  void SetReadAhead(FileReadAhead* readAhead) { m_readAhead = readAhead; }
  // Where the files beneath the folder note the reads the image copies from them instead, or
  // null. Set while the transfer runs into an output that can copy.
  DirectFileCopies* DirectCopies() const { return m_directCopies; }
  void SetDirectCopies(DirectFileCopies* copies) { m_directCopies = copies; }

  // Whether the entries' owners and setuid and setgid bits are recorded as the folder has them.
  bool KeepsOwnership() const { return m_keepsOwnership; }
  void SetKeepsOwnership(bool keeps) { m_keepsOwnership = keeps; }

 private:
  int m_descriptor = -1;
  int m_openError = 0;
  std::string m_path;
  std::wstring m_widePath;
  FileReadAhead* m_readAhead = nullptr;
  bool m_keepsOwnership = false;
  DirectFileCopies* m_directCopies = nullptr;
};
