#pragma once
#include <cstdint>
#include <ctime>

#include "portable/CPortableTime.h"
#include "udfgen/CItem.h"

class CFileItem;
class CFileSystemNameBuffer;
class IStrollingString;
class IVexaFileSystemExtension;
class ItemExtentSink;

// A compilation item as the generators see it. The host implements the pure operations; the
// ReservedSlot operations carry no meaning for the generators and keep the table's order.
class CFileSystemItem : public virtual CItem {
 public:
  CFileSystemItem() = default;
  CFileSystemItem(const CFileSystemItem&) = default;
  ~CFileSystemItem() override = default;

  virtual void ReservedSlot1() = 0;
  virtual int64_t GetSize() = 0;
  virtual CFileSystemItem* GetFirstChild() = 0;
  virtual int QueryA() { return 0; }
  virtual CFileSystemItem* GetNextChild(CFileSystemItem* child) = 0;
  // Selector 0: the 8-bit name; 1: the 16-bit big-endian name. The item owns the buffer and
  // takes it back with ReleaseNameBuffer.
  virtual CFileSystemNameBuffer* GetNameBuffer(uint32_t selector) = 0;
  virtual void ReleaseNameBuffer(uint32_t selector) = 0;
  virtual void GetTimeStruct(std::tm* time) = 0;
  virtual CPortableTime GetTime();
  virtual CPortableTime GetTime10() { return GetTime(); }
  virtual CPortableTime GetTime11() { return GetTime(); }
  virtual CPortableTime GetTime12() { return GetTime(); }
  virtual CPortableTime GetTime13() { return GetTime(); }
  virtual CPortableTime GetTime14() { return GetTime10(); }
  virtual CPortableTime GetTime15() { return GetTime11(); }
  virtual void ReservedSlot17() = 0;
  virtual uint32_t* GetReservedStartWord() = 0;
  virtual uint32_t GetStartSector() = 0;
  virtual void SetStartSector(uint32_t sector) = 0;
  virtual uint32_t GetAppleType() = 0;
  virtual uint32_t GetAppleCreator() = 0;
  // Bit kHiddenAttribute marks a hidden item.
  virtual uint32_t GetAttributes() = 0;
  // Null for a folder.
  virtual CFileItem* GetFileItem() = 0;
  virtual int QueryB() { return 0; }
  virtual int QueryC() { return 0; }
  virtual int QueryD(uint32_t) { return 0; }
  virtual IVexaFileSystemExtension* GetExtension(uint32_t) { return nullptr; }
  virtual ItemExtentSink* GetExtentSink() { return nullptr; }
  virtual void BeginExtentUpdate() {}
  virtual bool SetExtension(IVexaFileSystemExtension*) { return false; }
  virtual void EndExtentUpdate() {}
  virtual int QueryE() { return 0; }
  virtual int QueryF() { return 0; }
  virtual void SetWord(uint32_t) {}
  virtual int QueryG() { return 0; }
  virtual int QueryH() { return 0; }
  virtual void SetKVLKeyFlag(uint8_t flag) = 0;
  virtual uint8_t GetKVLKeyFlag() = 0;
  virtual void SetKVLDigestFlag(uint8_t flag) = 0;
  virtual uint8_t GetKVLDigestFlag() = 0;
  virtual void SetKVLMode(uint32_t mode) = 0;
  virtual uint32_t GetKVLMode() = 0;
  virtual bool IsKVLModeSet() = 0;
  virtual const wchar_t* GetSourcePath() { return nullptr; }
  // The host fills the string with the item's path.
  virtual void GetPath(IStrollingString*, uint32_t) {}

  static constexpr uint32_t kHiddenAttribute = 0x4000;
};

// 1 when the item's attributes mark it hidden, else 0.
int IsItemHidden(CFileSystemItem* item);
