/*
 * Acts as a file or folder item whose name, size, time, attributes and children a test sets
 * through public fields. Children are enumerated by handing the previous child back, so no cursor
 * is kept and walks may overlap. The start sector and the reserved start word are the state that
 * callers write and read back.
 */
#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "udfgen/CConstFileSystemNameBuffer.h"
#include "udfgen/CISO9660Item.h"

// A host item with scripted answers; the operations a test does not set answer 0 or null.
class TestFileItem : public CISO9660Item {
 public:
  explicit TestFileItem(std::string name = "ITEM") : m_name(std::move(name)), m_nameBuffer(m_name.c_str()) {}

  std::tm time{};
  uint32_t attributes = 0;
  int64_t size = 0;
  // Not owned: the test keeps the children alive for as long as the item is used.
  std::vector<CFileSystemItem*> children;
  std::wstring displayName = L"TestFileItem";
  // What CFileItem::QueryCopy answers: nonzero asks the generator to copy the data.
  int copy = 0;

  const wchar_t* GetName() override { return displayName.c_str(); }
  void ReservedSlot1() override {}
  int64_t GetSize() override { return size; }
  CFileSystemItem* GetFirstChild() override { return children.empty() ? nullptr : children.front(); }
  CFileSystemItem* GetNextChild(CFileSystemItem* child) override {
    // Writing index + 1 on the left avoids the wrap of size() - 1 on an empty list. The last child
    // and a pointer not in the list both end the walk with null. A child listed twice would make
    // it loop, since the search finds the first occurrence.
    for (size_t index = 0; index + 1 < children.size(); ++index) {
      if (children[index] == child) return children[index + 1];
    }
    return nullptr;
  }
  CFileSystemNameBuffer* GetNameBuffer(uint32_t selector) override { return selector == 0 ? &m_nameBuffer : nullptr; }
  void ReleaseNameBuffer(uint32_t) override {}
  void GetTimeStruct(std::tm* out) override { *out = time; }
  void ReservedSlot17() override {}
  // Hands out the address of the member, so a value written through it persists in the item.
  uint32_t* GetReservedStartWord() override { return &m_reservedStart; }
  uint32_t GetStartSector() override { return m_startSector; }
  void SetStartSector(uint32_t sector) override { m_startSector = sector; }
  uint32_t GetAppleType() override { return 0; }
  uint32_t GetAppleCreator() override { return 0; }
  uint32_t GetAttributes() override { return attributes; }
  CFileItem* GetFileItem() override { return this; }
  CFileItem* GetNext() override { return nullptr; }
  uint64_t GetReservedSize() override { return 0; }
  int64_t GetDataSize() override { return size; }
  int GetVersion() override { return 1; }
  int GetDataState(uint32_t*) override { return kNewData; }
  int GetReservedPlacement() override { return 0; }
  int QueryCopy() override { return copy; }
  uint32_t GetInterleaveUnit() override { return 0; }
  uint32_t GetInterleaveGap() override { return 0; }
  PFile* OpenData() override { return nullptr; }
  PFile* OpenReserved() override { return nullptr; }
  int IsForm2Data() override { return 0; }

 private:
  // Must stay declared before m_nameBuffer: members are initialised in declaration order, and the
  // buffer is built from this string's characters.
  std::string m_name;
  CConstFileSystemNameBuffer m_nameBuffer;
  uint32_t m_reservedStart = 0;
  uint32_t m_startSector = 0;
};
