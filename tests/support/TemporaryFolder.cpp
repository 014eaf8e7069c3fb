/*
 * Makes a uniquely named folder under the temporary directory, keeps its path both as UTF-8 and as
 * wide text, and deletes the tree on destruction. The free functions read, write and probe files
 * through POSIX calls and keep no state between calls.
 */
#include "support/TemporaryFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "platform/PathEncoding.h"

namespace {

std::string FolderTemplate() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset; otherwise the folder would land in the file system root.
  return std::string(base && *base ? base : "/tmp") + "/udfgen-test-XXXXXX";
}

}  // namespace

TemporaryFolder::TemporaryFolder() {
  std::string pattern = FolderTemplate();
  // mkdtemp replaces the X characters in place, so pattern holds the real path only after this
  // call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  m_path = pattern;
  std::optional<std::wstring> wide = platform::PathFromUtf8(m_path);
  if (!wide) throw std::runtime_error("temporary folder name is not UTF-8: " + m_path);
  m_widePath = *wide;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  // The error code overload reports a failed removal without throwing, which a destructor must not
  // do.
  std::filesystem::remove_all(m_path, ignored);
}

std::string TemporaryFolder::File(std::string_view name) const {
  return m_path + "/" + std::string(name);
}

std::wstring TemporaryFolder::WideFile(std::wstring_view name) const {
  return m_widePath + L"/" + std::wstring(name);
}

std::string ReadFileBytes(const std::string& path) {
  int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor == -1) return "<missing>";
  std::string bytes;
  char chunk[65536];
  ssize_t got;
  while ((got = read(descriptor, chunk, sizeof(chunk))) > 0) bytes.append(chunk, got);
  close(descriptor);
  return bytes;
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor == -1) throw std::runtime_error("cannot create " + path);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  close(descriptor);
  if (done != bytes.size()) throw std::runtime_error("cannot write " + path);
}

bool FileExists(const std::string& path) {
  struct stat status;
  // lstat does not follow links, so a dangling symbolic link still counts as existing.
  return lstat(path.c_str(), &status) == 0;
}

int OpenDescriptorCount() {
  int count = 0;
  // The listing itself holds a descriptor open, which is counted too; compare two counts rather
  // than reading one as absolute.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}
