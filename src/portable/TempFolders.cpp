#include "portable/TempFolders.h"

#include <mutex>
#include <set>
#include <string>

#include "platform/FileSystemCalls.h"

namespace {

// The private folders this process made and has not removed yet. Only these are ever removed,
// so a name given from elsewhere cannot take a folder away.
class PrivateFolders {
 public:
  void Add(const std::wstring& folder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_folders.insert(folder);
  }
  bool Remove(const std::wstring& folder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_folders.count(folder)) return false;
    if (!platform::RemoveDirectoryW(folder.c_str())) return false;
    m_folders.erase(folder);
    return true;
  }

 private:
  std::mutex m_mutex;
  std::set<std::wstring> m_folders;
};

PrivateFolders& MadeFolders() {
  static PrivateFolders folders;
  return folders;
}

std::wstring FolderOfName(const std::wstring& name) {
  size_t separator = name.find_last_of(L'/');
  return separator == std::wstring::npos ? std::wstring() : name.substr(0, separator);
}

}  // namespace

CBasicString<wchar_t> GetTempFolder() {
  std::wstring folder = platform::GetTempPathW();
  return CBasicString<wchar_t>(folder.c_str());
}

CBasicString<wchar_t> MakeTempFileName(const wchar_t* folder, const wchar_t* prefix) {
  std::wstring base = folder && *folder ? folder : L".";
  if (base.back() != L'/') base += L'/';
  std::wstring leaf = prefix && *prefix ? prefix : L"tmp";
  // A prefix is a name, never a way into another folder.
  if (leaf.find(L'/') != std::wstring::npos || leaf == L"." || leaf == L"..") return {};
  std::wstring made = platform::CreatePrivateFolder((base + leaf + L"XXXXXX").c_str());
  if (made.empty()) return {};
  MadeFolders().Add(made);
  return CBasicString<wchar_t>((made + L"/" + leaf).c_str());
}

bool RemoveTempFileFolder(const wchar_t* fileName) {
  if (!fileName) return false;
  std::wstring folder = FolderOfName(fileName);
  return !folder.empty() && MadeFolders().Remove(folder);
}

uint64_t GetFreeDiskSpace(const wchar_t* path) {
  uint64_t bytes = 0;
  return path && platform::GetDiskFreeSpaceExW(path, &bytes) ? bytes : 0;
}

uint64_t GetTempFolderFreeSpace() { return GetFreeDiskSpace(GetTempFolder().GetString()); }
