/*
 * Builds a file item from the node of an earlier session and hands the recorded entry and extents
 * to the generator through GetExtension. Both are copied out of the node on construction, so the
 * pointer that GetEntry lends leads into the item's own bytes and is good only while the item
 * lives.
 */
#include "host/CRecordedFileItem.h"

#include <sys/stat.h>

#include "host/EarlierSession.h"

namespace {

struct stat StatusOf(const RecordedNode& node) {
  // The earlier session recorded no owner or mode that the new one could take over.
  struct stat status {};
  // A regular file that everyone may read; owner and group stay 0 from the initialisation above.
  status.st_mode = S_IFREG | 0444;
  // The single recorded time serves as all three times, in whole seconds.
  status.st_mtim.tv_sec = node.modified;
  status.st_atim.tv_sec = node.modified;
  status.st_ctim.tv_sec = node.modified;
  return status;
}

std::vector<RecordedExtentRecord> RecordsOf(const RecordedNode& node) {
  std::vector<RecordedExtentRecord> records;
  for (const auto& [sector, length] : node.extents) records.push_back({sector, length, {}});
  return records;
}

}  // namespace

CRecordedFileItem::CRecordedFileItem(const SourceRoot* root, const wchar_t* relativePath,
                                     const RecordedNode& node)
    : CHostItem(root, relativePath, StatusOf(node)),
      m_size(node.size),
      m_entry(node.entrySector, node.entry),
      m_extents(RecordsOf(node)) {}

IVexaFileSystemExtension* CRecordedFileItem::GetExtension(uint32_t type) {
  if (type == IVexaFSExtUDFFileEntry::kType) return &m_entry;
  if (type == RecordedExtentsExtension::kType) return &m_extents;
  return CHostItem::GetExtension(type);
}

bool CRecordedFileItem::Entry::GetEntry(const uint8_t** bytes, uint32_t* length) {
  if (!bytes || !length) return false;
  *bytes = m_bytes.data();
  *length = static_cast<uint32_t>(m_bytes.size());
  return true;
}

bool CRecordedFileItem::Entry::GetLocationPair(uint32_t* first, uint32_t* second) {
  if (!first || !second) return false;
  *first = 0;
  *second = 0;
  return true;
}

int CRecordedFileItem::Extents::GetExtent(int index, RecordedExtentRecord* record) {
  // Here 0 means success and 1 failure. The negative test has to come before the cast, which would
  // turn -1 into a huge index.
  if (!record || index < 0 || static_cast<size_t>(index) >= m_records.size()) return 1;
  *record = m_records[static_cast<size_t>(index)];
  return 0;
}
