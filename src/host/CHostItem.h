#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/CHostNameBuffer.h"
#include "iso9660/IRockRidgeAttributes.h"
#include "portable/PooledObject.h"
#include "udfgen/CISO9660Item.h"

class SourceRoot;

// An entry of the source folder as a compilation item: its names in both name spaces, its
// times, its POSIX attributes for Rock Ridge and its place in the folder. Its display name is its
// path relative to the source folder, so that every message about it says where it is. Items come
// from the small block pools: a folder of many files holds one item per file.
class CHostItem : public CISO9660Item, public IRockRidgeAttributes, public PooledObject {
 public:
  // The name selectors; each selects the name buffer of the same encoding.
  static constexpr uint32_t kEightBitName = CHostNameBuffer::kEightBit;
  static constexpr uint32_t kSixteenBitName = CHostNameBuffer::kSixteenBitBigEndian;

  // The root has an empty relative path. The path is not copied: it must outlive the item.
  CHostItem(const SourceRoot* root, const wchar_t* relativePath, const struct stat& status);
  ~CHostItem() override;

  const wchar_t* GetName() override { return m_relativePath; }
  // The last component of the relative path.
  std::wstring_view EntryName() const;
  std::wstring_view RelativePath() const { return m_relativePath; }
  // The absolute path, for messages and for the generator's errors.
  std::wstring AbsolutePath() const;

  void ReservedSlot1() override {}
  CFileSystemItem* GetFirstChild() override { return nullptr; }
  CFileSystemItem* GetNextChild(CFileSystemItem*) override { return nullptr; }
  // Lends the name until the same number of releases gave it back.
  CFileSystemNameBuffer* GetNameBuffer(uint32_t selector) override;
  void ReleaseNameBuffer(uint32_t selector) override;
  void GetTimeStruct(std::tm* time) override;
  // Modification, access and status-change times, straight from the entry, so that no local time
  // has to be read back into seconds.
  CPortableTime GetTime() override { return CPortableTime(m_modified); }
  CPortableTime GetTime10() override { return CPortableTime(m_accessed); }
  CPortableTime GetTime13() override { return CPortableTime(m_changed); }
  void ReservedSlot17() override {}
  uint32_t* GetReservedStartWord() override { return &m_reservedStart; }
  uint32_t GetStartSector() override { return m_startSector; }
  void SetStartSector(uint32_t sector) override { m_startSector = sector; }
  uint32_t GetAppleType() override { return 0; }
  uint32_t GetAppleCreator() override { return 0; }
  uint32_t GetAttributes() override { return 0; }
  void GetPath(IStrollingString* path, uint32_t) override;

  CFileItem* GetNext() override { return nullptr; }
  uint64_t GetReservedSize() override { return 0; }
  int GetVersion() override { return 1; }
  int GetDataState(uint32_t*) override { return kNewData; }
  int GetReservedPlacement() override { return 0; }
  int QueryCopy() override { return 0; }
  uint32_t GetInterleaveUnit() override { return 0; }
  uint32_t GetInterleaveGap() override { return 0; }
  PFile* OpenReserved() override { return nullptr; }
  int IsForm2Data() override { return 0; }
  IVexaFileSystemExtension* GetExtension(uint32_t type) override;

  // Rock Ridge: the entry's mode and owner as the source root records them (by default owned by
  // 0/0 and without setuid and setgid bits, so that an image does not hand out its maker's
  // accounts or privileges), and its three times in UTC.
  uint32_t GetMode() override;
  uint32_t GetUserId() override;
  uint32_t GetGroupId() override;
  uint64_t GetDeviceNumber() override { return 0; }
  const RockRidgeLinkComponent* GetLinkComponents() override { return nullptr; }
  // The entry name ends the relative path, so it ends with the path's terminator.
  const wchar_t* GetNameText() override { return EntryName().data(); }
  const uint8_t* GetNameComponentTypes() override;
  uint8_t GetStampFlags() override;
  int GetStamp(int index, ISOCalendarTime* time) override;
  int GetSparseValue(uint32_t*) override { return 0; }

  // Each item owns the sibling after it, so that a folder needs no list of its children.
  CHostItem* NextSibling() const { return m_nextSibling.get(); }
  void SetNextSibling(std::unique_ptr<CHostItem> sibling) { m_nextSibling = std::move(sibling); }
  std::unique_ptr<CHostItem> TakeNextSibling() { return std::move(m_nextSibling); }

 protected:
  const SourceRoot* Root() const { return m_root; }

 private:
  struct LentName {
    CHostNameBuffer buffer;
    uint32_t borrowers = 0;
  };
  // Few items lend a name at any time, so both names hang off one pointer.
  struct LentNames {
    std::optional<LentName> names[2];
  };
  // The names given back last on a thread, with the entry name and kind they were made from: the
  // generator asks for the same item's names several times in a row, and both names depend on
  // nothing else.
  struct ParkedNames {
    std::unique_ptr<LentNames> names;
    std::wstring entryName;
    bool folder = false;
  };
  std::vector<unsigned char> NameBytes(uint32_t selector);
  bool IsFolder() { return GetFileItem() == nullptr; }
  std::unique_ptr<LentNames> TakeParkedNames();
  void ParkNames() noexcept;

  static thread_local ParkedNames s_parked;

  // Every file of the folder has an item, so the members are ordered to leave no holes: two
  // 32-bit words first, in the room the generator's base classes leave before the next 8-byte
  // member, and three last, so that a subclass's first 32-bit member fills the room after them.
  uint32_t m_reservedStart = 0;
  uint32_t m_startSector = 0;
  const SourceRoot* m_root;
  const wchar_t* m_relativePath;
  int64_t m_modified;
  int64_t m_accessed;
  int64_t m_changed;
  std::unique_ptr<LentNames> m_lent;
  std::unique_ptr<CHostItem> m_nextSibling;
  uint32_t m_mode;
  uint32_t m_userId;
  uint32_t m_groupId;
};
