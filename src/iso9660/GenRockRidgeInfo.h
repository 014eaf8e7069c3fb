#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "iso9660/CRockRidgeContinuation.h"
#include "iso9660/ISOVolumeInfo.h"

class IRockRidgeAttributes;

// The Rock Ridge entries (RRIP 1991A over SUSP) of one directory record. What does not fit into
// the record goes, behind a CE entry, into the directory's continuation area.
class GenRockRidgeInfo {
 public:
  using Entry = std::vector<uint8_t>;

  GenRockRidgeInfo() = default;
  virtual ~GenRockRidgeInfo() = default;

  // Writes the entries into the record from entriesOffset on and answers the record's length
  // (made even), never above 255. Runs again on every pass with the same result, so that the CE
  // entry carries the final block sector. 0 when the entries cannot be placed.
  uint32_t Emit(uint8_t* record, uint32_t entriesOffset, uint8_t specialMode, CRockRidgeContinuation* holder);
  const std::vector<Entry>& Entries() const { return m_entries; }

  static Entry MakeSP(uint8_t skip);
  static Entry MakeER();
  static Entry MakePX(uint32_t mode, uint32_t links, uint32_t user, uint32_t group);
  static Entry MakeCE(uint32_t sector, uint32_t offset, uint32_t length);
  static Entry MakePD(uint8_t length);

 protected:
  void Add(Entry entry) { m_entries.push_back(std::move(entry)); }

 private:
  std::vector<Entry> m_entries;
  std::optional<CRockRidgeContinuation::Place> m_continuation;
};

// The single PX of a record whose item has no attributes of its own.
class GenRockRidgeInfo_None : public GenRockRidgeInfo {
 public:
  GenRockRidgeInfo_None(bool directory, uint32_t links);
};

// The root "." record of a tree: SP, PX, ER and the second PX.
class GenRockRidgeInfo_Identifier : public GenRockRidgeInfo {
 public:
  explicit GenRockRidgeInfo_Identifier(uint8_t offsetBase);
};

// The entries of an item's own attributes: NM, PX, SL, PN, TF, SF.
class GenRockRidgeInfo_Real : public GenRockRidgeInfo {
 public:
  // A "." record carries no name of its own: withName false leaves the NM entries out.
  GenRockRidgeInfo_Real(IRockRidgeAttributes* source, uint32_t links, int8_t gmtOffset, bool withName = true);

 private:
  void AddNames(IRockRidgeAttributes* source);
  void AddLink(IRockRidgeAttributes* source);
  void AddStamps(IRockRidgeAttributes* source, int8_t gmtOffset);
};
