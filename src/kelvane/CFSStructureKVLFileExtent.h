#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "udf/model/CFSStructureFileExtent.h"

namespace udf {

// A protected file's data: written only through the technology's receiver, which encrypts and
// digests it as the three flags ask. It moves whole when a composite is cut, since its blocks
// are numbered from its start.
class CFSStructureKVLFileExtent : public CFSStructureFileExtent {
 public:
  CFSStructureKVLFileExtent(IPartition* partition,
                            std::unique_ptr<IFileDataSource> source, IFileEntryExtents* fileEntry,
                            int extentType, uint8_t digestFlag, uint8_t passwordFlag,
                            uint8_t accessMode);

  // False unless the receiver is the technology's: the bytes must never reach a plain one.
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;
  bool WritePart(int64_t offset, int64_t length, const IPositionManager& pm,
                 IDataReceiver& receiver, int64_t blockSize) override;
  IFSStructureUDF* SplitAt(int64_t offset, const IPositionManager& pm, int64_t blockSize) override;

  uint8_t GetDigestFlag() const { return m_digestFlag; }
  uint8_t GetPasswordFlag() const { return m_passwordFlag; }
  uint8_t GetAccessMode() const { return m_accessMode; }
  // Empty until the file was written whole with its digest flag set; then 16 bytes.
  const std::vector<uint8_t>& GetDigest() const { return m_digest; }

 private:
  uint8_t m_digestFlag;
  uint8_t m_passwordFlag;
  uint8_t m_accessMode;
  std::vector<uint8_t> m_digest;
};

}  // namespace udf
