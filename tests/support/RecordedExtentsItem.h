#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "support/CompilationTestItem.h"
#include "udfgen/ItemExtentSink.h"
#include "udfgen/RecordedExtentsExtension.h"

// The extents a host kept for an item of an earlier session; fails from the given index on.
class TestRecordedExtents : public RecordedExtentsExtension {
 public:
  std::vector<RecordedExtentRecord> records;
  int failFrom = -1;

  uint32_t GetType() override { return kType; }
  int GetCount() override { return static_cast<int>(records.size()); }
  int GetExtent(int index, RecordedExtentRecord* record) override {
    if (failFrom >= 0 && index >= failFrom) return 1;
    *record = records[static_cast<size_t>(index)];
    return 0;
  }
};

// A test item that keeps what fixation tells it: its extents, in update brackets, and the
// extension it is handed (as a copy of the recorded bytes).
class ReportedItem : public CompilationTestItem, public ItemExtentSink {
 public:
  using CompilationTestItem::CompilationTestItem;

  std::vector<ItemExtentRecord> extents;
  int updates = 0;
  bool open = false;
  bool withSink = true;
  int refuseExtentsFrom = -1;
  uint32_t handedSector = 0;
  std::vector<uint8_t> handedEntry;
  int handedOver = 0;

  ItemExtentSink* GetExtentSink() override { return withSink ? this : nullptr; }
  void BeginExtentUpdate() override { open = true; }
  void EndExtentUpdate() override {
    open = false;
    ++updates;
  }
  int AddExtent(const ItemExtentRecord& record) override {
    if (!open) return 2;
    if (refuseExtentsFrom >= 0 && static_cast<int>(extents.size()) >= refuseExtentsFrom) return 1;
    extents.push_back(record);
    return 0;
  }
  bool SetExtension(IVexaFileSystemExtension* extension) override;
};

#include "udfgen/IVexaFSExtUDFFileEntry.h"

inline bool ReportedItem::SetExtension(IVexaFileSystemExtension* extension) {
  auto* entry = dynamic_cast<IVexaFSExtUDFFileEntry*>(extension);
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
  if (!entry || !entry->GetEntry(&bytes, &length)) return false;
  ++handedOver;
  handedSector = entry->GetSector();
  handedEntry.assign(bytes, bytes + length);
  return true;
}
