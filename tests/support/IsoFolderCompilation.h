#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/CPreparedDataFile.h"
#include "host/IsoName.h"
#include "iso9660/IRockRidgeAttributes.h"
#include "iso9660/ISOVolumeInfo.h"
#include "iso9660/JolietVolumeInfo.h"
#include "platform/PathEncoding.h"
#include "portable/CPortableFile.h"
#include "support/CompilationTestItem.h"
#include "support/TestCompilation.h"
#include "udfgen/CConstFileSystemNameBuffer.h"
#include "udfgen/CISO9660Item.h"

class IsoFolderReadAhead;

// An entry of a folder on disk as a compilation item of the ISO 9660 writer: its ISO 9660 name
// as the command-line host makes it, its Joliet name (at most 64 UTF-16 units) and its POSIX
// attributes for Rock Ridge.
class IsoFolderItem : public CISO9660Item, public IRockRidgeAttributes {
 public:
  IsoFolderItem(const std::filesystem::path& path, const std::string& utf8Name, bool folder)
      : m_path(path), m_folder(folder), m_utf8(utf8Name), m_wide(Widen(utf8Name)) {
    ::lstat(path.c_str(), &m_stat);
    m_iso = MakeIsoName(m_wide, folder);
    std::wstring joliet = m_wide;
    m_joliet = CompilationTestItem::BigEndianUtf16(joliet);
    if (m_joliet.size() > 128) m_joliet.resize(128);
    m_isoBuffer = std::make_unique<CConstFileSystemNameBuffer>(m_iso.c_str());
    m_jolietBuffer = std::make_unique<CConstFileSystemNameBuffer>(m_joliet.data(), static_cast<uint32_t>(m_joliet.size()), 1);
    m_widePath = Widen(path.string());
  }

  std::vector<std::unique_ptr<IsoFolderItem>> children;
  IsoFolderItem* next = nullptr;
  bool rockRidge = false;
  // Whether the item's data may be copied into a target file.
  int copy = 0;
  int interleaveUnit = 0;
  int interleaveGap = 0;
  int xaFileNumber = 0;
  int dataState = kNewData;
  uint32_t fixedStart = 0;

  const std::string& IsoName() const { return m_iso; }
  const std::string& Utf8Name() const { return m_utf8; }
  const std::wstring& WideName() const { return m_wide; }
  bool IsFolder() const { return m_folder; }
  const std::filesystem::path& SourcePath() const { return m_path; }
  void SetJolietName(const std::wstring& name) {
    m_joliet = CompilationTestItem::BigEndianUtf16(name);
    m_jolietBuffer = std::make_unique<CConstFileSystemNameBuffer>(m_joliet.data(), static_cast<uint32_t>(m_joliet.size()), 1);
  }
  void SetIsoName(const std::string& name) {
    m_iso = name;
    m_isoBuffer = std::make_unique<CConstFileSystemNameBuffer>(m_iso.c_str());
  }

  const wchar_t* GetName() override { return m_wide.c_str(); }
  void ReservedSlot1() override {}
  int64_t GetSize() override { return m_folder ? 0 : m_stat.st_size; }
  CFileSystemItem* GetFirstChild() override { return children.empty() ? nullptr : children.front().get(); }
  // Children are walked in order: the answer for the last child asked comes first.
  CFileSystemItem* GetNextChild(CFileSystemItem* child) override {
    if (m_cursor >= children.size() || children[m_cursor].get() != child) {
      m_cursor = 0;
      while (m_cursor < children.size() && children[m_cursor].get() != child) ++m_cursor;
    }
    if (++m_cursor >= children.size()) return nullptr;
    return children[m_cursor].get();
  }
  CFileSystemNameBuffer* GetNameBuffer(uint32_t selector) override {
    return selector == 0 ? m_isoBuffer.get() : selector == 1 ? m_jolietBuffer.get() : nullptr;
  }
  void ReleaseNameBuffer(uint32_t) override {}
  void GetTimeStruct(std::tm* time) override {
    const std::time_t seconds = m_stat.st_mtime;
    gmtime_r(&seconds, time);
  }
  void ReservedSlot17() override {}
  uint32_t* GetReservedStartWord() override { return &m_reservedStart; }
  uint32_t GetStartSector() override { return m_start; }
  void SetStartSector(uint32_t sector) override { m_start = sector; }
  uint32_t GetAppleType() override { return 0; }
  uint32_t GetAppleCreator() override { return 0; }
  uint32_t GetAttributes() override { return 0; }
  CFileItem* GetFileItem() override { return m_folder ? nullptr : this; }
  IVexaFileSystemExtension* GetExtension(uint32_t type) override {
    return rockRidge && type == IRockRidgeAttributes::kExtensionType ? static_cast<IRockRidgeAttributes*>(this) : nullptr;
  }
  const wchar_t* GetSourcePath() override { return m_widePath.c_str(); }
  CFileItem* GetNext() override { return next; }
  uint64_t GetReservedSize() override { return 0; }
  // Form 2 data is whole 2336-byte sectors, each counted as 2048 bytes.
  int64_t GetDataSize() override { return form2 ? GetSize() / 2336 * 2048 : GetSize(); }
  int GetVersion() override { return 1; }
  int GetDataState(uint32_t* start) override {
    if (start) *start = fixedStart;
    return dataState;
  }
  int GetReservedPlacement() override { return 0; }
  int QueryCopy() override { return copy; }
  int GetXAFileNumber() override { return xaFileNumber; }
  uint32_t GetInterleaveUnit() override { return static_cast<uint32_t>(interleaveUnit); }
  uint32_t GetInterleaveGap() override { return static_cast<uint32_t>(interleaveGap); }
  PFile* OpenData() override;
  // The file's place in the data list, and the host's read-ahead while one runs.
  size_t index = 0;
  IsoFolderReadAhead* readAhead = nullptr;
  PFile* OpenReserved() override { return nullptr; }
  int IsForm2Data() override { return form2; }
  int form2 = 0;

  uint32_t GetMode() override { return m_stat.st_mode; }
  uint32_t GetUserId() override { return m_stat.st_uid; }
  uint32_t GetGroupId() override { return m_stat.st_gid; }
  uint64_t GetDeviceNumber() override { return 0; }
  const RockRidgeLinkComponent* GetLinkComponents() override { return nullptr; }
  const wchar_t* GetNameText() override { return m_wide.c_str(); }
  const uint8_t* GetNameComponentTypes() override {
    static const uint8_t kName[] = {4, 0};
    return kName;
  }
  uint8_t GetStampFlags() override { return 0x0E; }
  int GetStamp(int index, ISOCalendarTime* time) override {
    const std::time_t seconds = index == 1 ? m_stat.st_mtime : index == 2 ? m_stat.st_atime : m_stat.st_ctime;
    std::tm broken{};
    gmtime_r(&seconds, &broken);
    *time = {broken.tm_sec, broken.tm_min, broken.tm_hour, broken.tm_mday, broken.tm_mon, broken.tm_year, 0, 0, 0};
    return 1;
  }
  int GetSparseValue(uint32_t*) override { return 0; }

  // The fixture's names are well-formed UTF-8; anything else shows up as an empty name.
  static std::wstring Widen(const std::string& utf8) { return platform::PathFromUtf8(utf8).value_or(L""); }

 private:
  std::filesystem::path m_path;
  bool m_folder;
  std::string m_utf8;
  std::wstring m_wide;
  std::wstring m_widePath;
  std::string m_iso;
  std::vector<uint8_t> m_joliet;
  std::unique_ptr<CConstFileSystemNameBuffer> m_isoBuffer;
  std::unique_ptr<CConstFileSystemNameBuffer> m_jolietBuffer;
  struct stat m_stat {};
  uint32_t m_reservedStart = 0;
  uint32_t m_start = 0;
  size_t m_cursor = 0;
};

// Reads the small files of the data list into memory on worker threads, a bounded stretch ahead
// of the generator, as a host reading a folder of many small files does: their opens and reads,
// not the image, are what the transfer waits for. A file it holds no content for (a large one, one
// that failed, one the generator reached first) is opened the ordinary way.
class IsoFolderReadAhead {
 public:
  explicit IsoFolderReadAhead(std::vector<IsoFolderItem*>& files, unsigned workers = 3)
      : m_files(files), m_slots(files.size()) {
    for (size_t index = 0; index < files.size(); ++index) {
      files[index]->index = index;
      files[index]->readAhead = this;
    }
    for (unsigned worker = 0; worker < workers; ++worker) m_workers.emplace_back([this] { Work(); });
  }
  ~IsoFolderReadAhead() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers) worker.join();
    for (IsoFolderItem* file : m_files) file->readAhead = nullptr;
  }

  // The file's whole content, or false when it is to be opened the ordinary way. What is held for
  // the files before it is dropped.
  bool Take(size_t index, std::vector<uint8_t>* content) {
    std::unique_lock lock(m_mutex);
    for (; m_dropped < index && m_dropped < m_slots.size(); ++m_dropped) m_slots[m_dropped] = {};
    m_taken = index;
    // Waking the workers for every file taken would cost a switch per file: they go on once a
    // batch of room is free.
    if (m_sleepingWorkers > 0 && m_next + kBatch <= m_taken + kFilesAhead) m_wake.notify_all();
    if (index >= m_next) {
      // Not reached yet: the workers go on after it.
      m_next = index + 1;
      return false;
    }
    ++m_waitingTakers;
    m_done.wait(lock, [&] { return m_slots[index].state != kReading; });
    --m_waitingTakers;
    Slot& slot = m_slots[index];
    const bool held = slot.state == kRead;
    if (held) *content = std::move(slot.content);
    slot = {};
    return held;
  }

 private:
  static constexpr size_t kFilesAhead = 512;
  static constexpr size_t kBatch = 64;
  static constexpr int64_t kLargestFile = 256 * 1024;
  enum State { kWaiting, kReading, kRead, kOrdinary };
  struct Slot {
    State state = kWaiting;
    std::vector<uint8_t> content;
  };

  void Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      ++m_sleepingWorkers;
      m_wake.wait(lock, [&] { return m_stop || (m_next < m_slots.size() && m_next < m_taken + kFilesAhead); });
      --m_sleepingWorkers;
      if (m_stop) return;
      const size_t index = m_next++;
      m_slots[index].state = kReading;
      lock.unlock();
      std::vector<uint8_t> content;
      const bool read = Read(*m_files[index], &content);
      lock.lock();
      m_slots[index].state = read ? kRead : kOrdinary;
      m_slots[index].content = std::move(content);
      if (m_waitingTakers > 0) m_done.notify_all();
    }
  }
  static bool Read(IsoFolderItem& file, std::vector<uint8_t>* content) {
    const int64_t size = file.GetSize();
    if (size > kLargestFile) return false;
    const int descriptor = ::open(file.SourcePath().c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    // One byte more than the walk found tells a file that grew since.
    content->resize(static_cast<size_t>(size) + 1);
    size_t filled = 0;
    for (ssize_t count; filled < content->size(); filled += static_cast<size_t>(count)) {
      count = ::read(descriptor, content->data() + filled, content->size() - filled);
      if (count <= 0) {
        if (count < 0) filled = content->size() + 1;
        break;
      }
    }
    ::close(descriptor);
    if (filled > static_cast<size_t>(size)) return false;
    content->resize(filled);
    return true;
  }

  std::vector<IsoFolderItem*>& m_files;
  std::vector<Slot> m_slots;
  std::mutex m_mutex;
  std::condition_variable m_wake, m_done;
  size_t m_next = 0, m_taken = 0, m_dropped = 0;
  unsigned m_sleepingWorkers = 0, m_waitingTakers = 0;
  bool m_stop = false;
  std::vector<std::thread> m_workers;
};

inline PFile* IsoFolderItem::OpenData() {
  std::vector<uint8_t> content;
  if (readAhead && readAhead->Take(index, &content)) return new CPreparedDataFile(std::move(content), m_widePath);
  return new CPortableFile(m_widePath.c_str(), kPortableOpenRead);
}

// What one image holds besides ISO 9660 itself.
struct IsoImageOptions {
  bool joliet = false;
  bool rockRidge = false;
  bool xa = false;
  std::string volumeId = "ISO_TEST";
};

// A compilation over a folder on disk, for the ISO 9660 writer: the folder's tree as items, every
// file in data list A in tree order.
class IsoFolderCompilation : public TestCompilation {
 public:
  IsoFolderCompilation(const std::filesystem::path& folder, const IsoImageOptions& options) : m_options(options) {
    this->options = {{8, 1}};
    m_root = std::make_unique<IsoFolderItem>(folder, "", true);
    m_root->rockRidge = options.rockRidge;
    IsoFolderItem* last = nullptr;
    Read(m_root.get(), folder, &last);
    rootItem = m_root.get();
    dataListA = m_first;
  }

  IsoFolderItem* Root() { return m_root.get(); }
  std::vector<IsoFolderItem*>& Files() { return m_files; }

  void FillISOVolumeInfo(ISOVolumeInfo* info) override {
    info->defaultVersion = '1';
    std::snprintf(info->volumeIdentifier, sizeof info->volumeIdentifier, "%s", m_options.volumeId.c_str());
    std::snprintf(info->applicationIdentifier, sizeof info->applicationIdentifier, "%s", "TEST HOST");
    info->creation = {0, 0, 12, 1, 5, 124, 0, 0, 0};
    info->modification = info->creation;
  }
  void FillJolietVolumeInfo(JolietVolumeInfo* info) override {
    info->wantsJoliet = m_options.joliet;
    info->volumeIdentifier = &m_jolietVolume;
  }
  int WantsRockRidge() override { return m_options.rockRidge; }
  int WantsXA() override { return m_options.xa; }

 private:
  void Read(IsoFolderItem* folder, const std::filesystem::path& path, IsoFolderItem** last) {
    std::vector<std::pair<std::string, bool>> entries;
    if (DIR* directory = ::opendir(path.c_str())) {
      while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) isFolder = std::filesystem::is_directory(path / name);
        entries.emplace_back(name, isFolder);
      }
      ::closedir(directory);
    }
    std::sort(entries.begin(), entries.end());
    for (const auto& [name, isFolder] : entries) {
      auto child = std::make_unique<IsoFolderItem>(path / name, name, isFolder);
      child->rockRidge = m_options.rockRidge;
      IsoFolderItem* item = child.get();
      folder->children.push_back(std::move(child));
      if (item->IsFolder()) {
        Read(item, path / name, last);
      } else {
        if (*last) (*last)->next = item;
        else m_first = item;
        *last = item;
        m_files.push_back(item);
      }
    }
  }

  IsoImageOptions m_options;
  std::unique_ptr<IsoFolderItem> m_root;
  IsoFolderItem* m_first = nullptr;
  std::vector<IsoFolderItem*> m_files;
  std::vector<uint8_t> m_jolietVolumeBytes = CompilationTestItem::BigEndianUtf16(L"Joliet Test");
  CConstFileSystemNameBuffer m_jolietVolume{m_jolietVolumeBytes.data(), static_cast<uint32_t>(m_jolietVolumeBytes.size()), 1};
};
