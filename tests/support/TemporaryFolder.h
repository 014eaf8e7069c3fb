#pragma once
#include <string>
#include <string_view>

// A private folder (mode 0700) for one test's files, removed with everything in it afterwards.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& Path() const { return m_path; }
  // The UTF-8 path of a name inside the folder.
  std::string File(std::string_view name) const;
  // The same path as wide text.
  std::wstring WideFile(std::wstring_view name) const;

 private:
  std::string m_path;
  std::wstring m_widePath;
};

// Whole-file access with plain POSIX calls, the reference the file classes are checked against.
// ReadFileBytes answers "<missing>" when the file cannot be opened.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);
bool FileExists(const std::string& path);
// Descriptors the process holds open: tells whether a file object has closed its file.
int OpenDescriptorCount();
