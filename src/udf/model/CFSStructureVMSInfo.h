#pragma once
#include <memory>
#include <string>

#include "udf/descriptors/VMSInfoLongRecord.h"
#include "udf/model/CFSStructureUDF.h"

namespace udf {

class CFSStructureFE;
class IFakedNextWritableAddress;

// The 52 bytes of multisession information on a medium whose sessions the generator emulates:
// the information file and its first extent, the referenced data extent and the next writable
// address. The information file's entry belongs to no region; this structure and its copies
// share it.
class CFSStructureVMSInfo : public CFSStructureUDF {
 public:
  // The provider is not owned: whoever keeps the parameters keeps it.
  CFSStructureVMSInfo(IFakedNextWritableAddress* provider, uint32_t discTypeMask,
                      RecordEdcFunction edcFunction = nullptr);

  void SetInfoFile(std::unique_ptr<CFSStructureFE> entry, std::string name);
  // The structure is not owned.
  void SetReferencedExtent(const IFSStructureUDF* structure);
  // A copy with the same provider, information file and referenced structure.
  CFSStructureVMSInfo* Clone() const;

  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

 private:
  IFakedNextWritableAddress* m_provider;
  uint32_t m_discTypeMask;
  RecordEdcFunction m_edcFunction;
  std::shared_ptr<CFSStructureFE> m_infoFile;
  std::string m_infoFileName;
  const IFSStructureUDF* m_referenced = nullptr;
};

}  // namespace udf
