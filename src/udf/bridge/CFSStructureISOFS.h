#pragma once
#include <cstdint>
#include <memory>

#include "udf/bridge/MyISOTransferItem.h"
#include "udf/model/CFSStructureUDF.h"
#include "udf/transfer/ISOBridgeSource.h"

class CSectorGroup;

namespace udf {

// "ISO9660 Meta Data": the path tables and directories of the ISO 9660 (and Joliet) file system
// that a UDF image carries over the same file data, after the boot catalogue and followed by the
// boot image when the image is bootable. It owns the writer that builds them; the
// writer is laid out again at the structure's current block each time the bridge is prepared.
class CFSStructureISOFS : public CFSStructureUDF {
 public:
  enum class State { kNotPrepared, kPrepared, kFailed };

  explicit CFSStructureISOFS(std::unique_ptr<ISOBridgeSource> source);
  ~CFSStructureISOFS() override;

  // Lays the writer out at the structure's block. False when the writer fails (its errors are
  // on the thread's list) or when the meta data or a file's data lies beyond what ISO 9660 can
  // address here.
  bool PrepareISO(const IPositionManager& pm, int64_t blockSize);

  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

  State GetState() const { return m_state; }
  MyISOTransferItem& GetItem() { return *m_item; }
  const CSectorGroup* GetPrimaryGroup() const;
  const CSectorGroup* GetSupplementaryGroup() const;
  const CSectorGroup* GetTerminatorGroup() const;
  const CSectorGroup* GetBootRecordGroup() const;

  // Passes each sector of the groups, blockSize bytes each; false at the first refusal.
  static bool WriteGroups(std::initializer_list<const CSectorGroup*> groups, IDataReceiver& receiver,
                          int64_t blockSize);
  static uint32_t CountSectors(std::initializer_list<const CSectorGroup*> groups);

 private:
  bool CheckItemReach();
  bool CheckMetaDataReach(int64_t startBlock);
  // With the boot image, which follows the directories.
  uint32_t CountMetaDataSectors() const;
  uint32_t CountBootImageSectors() const;
  bool WriteBootImage(IDataReceiver& receiver, int64_t blockSize);
  const CSectorGroup* GetPreparedGroup(CISOTransferItem::SectorGroupKind kind) const;

  std::unique_ptr<ISOBridgeSource> m_source;
  std::unique_ptr<MyISOTransferItem> m_item;
  State m_state = State::kNotPrepared;
};

}  // namespace udf
