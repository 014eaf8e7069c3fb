#include "kelvane/CFSStructureKVLFileExtent.h"

#include "kelvane/CKVLDataReceiver.h"
#include "udf/model/IPositionManager.h"

namespace udf {

CFSStructureKVLFileExtent::CFSStructureKVLFileExtent(IPartition* partition,
                                                     std::unique_ptr<IFileDataSource> source,
                                                     IFileEntryExtents* fileEntry, int extentType,
                                                     uint8_t digestFlag, uint8_t passwordFlag,
                                                     uint8_t accessMode)
    : CFSStructureFileExtent(partition, std::move(source), fileEntry, extentType,
                             nullptr),
      m_digestFlag(digestFlag ? 1 : 0),
      m_passwordFlag(passwordFlag ? 1 : 0),
      m_accessMode(static_cast<uint8_t>(accessMode & 0x03)) {
  SetSplittable(false);
}

bool CFSStructureKVLFileExtent::Write(const IPositionManager& pm, IDataReceiver& receiver,
                                      int64_t blockSize) {
  return WritePart(0, GetSize(pm, blockSize), pm, receiver, blockSize);
}

bool CFSStructureKVLFileExtent::WritePart(int64_t offset, int64_t length,
                                          const IPositionManager& pm, IDataReceiver& receiver,
                                          int64_t blockSize) {
  auto* protectedReceiver = dynamic_cast<CKVLDataReceiver*>(&receiver);
  if (!protectedReceiver) return false;
  // A digest of part of the file would not be the file's digest.
  const bool wholeFile = offset == 0 && length == GetSize(pm, blockSize);
  std::vector<uint8_t>* target = m_digestFlag && m_digest.empty() && wholeFile ? &m_digest : nullptr;
  const int64_t position = pm.GetPosition(this) + offset;
  if (position < 0) return false;
  if (!protectedReceiver->BeginFile(m_passwordFlag, m_accessMode, target,
                                    static_cast<uint64_t>(position))) {
    return false;
  }
  IFileDataSource* source = GetDataSource();
  const bool written = source ? source->WriteRange(protectedReceiver, offset, length) : length == 0;
  return protectedReceiver->EndFile() && written;
}

IFSStructureUDF* CFSStructureKVLFileExtent::SplitAt(int64_t offset, const IPositionManager& pm,
                                                    int64_t blockSize) {
  if (offset < 0 || offset > GetSize(pm, blockSize)) return nullptr;
  return this;
}

}  // namespace udf
