#pragma once
#include <cstdint>
#include <vector>

#include "host/CHostItem.h"
#include "udfgen/IVexaFSExtUDFFileEntry.h"
#include "udfgen/RecordedExtentsExtension.h"

struct RecordedNode;

// A file of an earlier session that the new session keeps: the new session's directory refers
// to the entry recorded then, and nothing of the file is written again. It hands the generator
// the recorded entry and the extents of its data.
class CRecordedFileItem : public CHostItem {
 public:
  // What GetDataState answers: the data is recorded in an earlier session.
  static constexpr int kRecordedData = 2;

  // The node is copied; the path must outlive the item.
  CRecordedFileItem(const SourceRoot* root, const wchar_t* relativePath, const RecordedNode& node);

  int64_t GetSize() override { return static_cast<int64_t>(m_size); }
  int64_t GetDataSize() override { return static_cast<int64_t>(m_size); }
  CFileItem* GetFileItem() override { return this; }
  int GetDataState(uint32_t*) override { return kRecordedData; }
  // Its data is never read: it lies in the image already.
  PFile* OpenData() override { return nullptr; }
  IVexaFileSystemExtension* GetExtension(uint32_t type) override;

 private:
  class Entry : public IVexaFSExtUDFFileEntry {
   public:
    Entry(uint32_t sector, std::vector<uint8_t> bytes) : m_sector(sector), m_bytes(std::move(bytes)) {}
    uint32_t GetType() override { return kType; }
    bool GetEntry(const uint8_t** bytes, uint32_t* length) override;
    uint32_t GetSector() override { return m_sector; }
    bool GetLocationPair(uint32_t* first, uint32_t* second) override;

   private:
    uint32_t m_sector;
    std::vector<uint8_t> m_bytes;
  };
  class Extents : public RecordedExtentsExtension {
   public:
    explicit Extents(std::vector<RecordedExtentRecord> records) : m_records(std::move(records)) {}
    uint32_t GetType() override { return kType; }
    int GetCount() override { return static_cast<int>(m_records.size()); }
    int GetExtent(int index, RecordedExtentRecord* record) override;

   private:
    std::vector<RecordedExtentRecord> m_records;
  };

  uint64_t m_size;
  Entry m_entry;
  Extents m_extents;
};
