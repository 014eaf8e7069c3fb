#pragma once
#include <cstdint>
#include <memory>

namespace udf {

class CFSStructureComposite;
class CFSStructureKVLRedundancyData;
class CFSStructureKVLRedundancyMap;
class CKVLRedundancySet;
class CKVLRedundancyWriteMode;
class IFSStructureUDF;
class IKVLRedundancyGenerator;
class ISerialisationProgress;

// One protected range: its generator and write mode, and the map, map mirror and reliability
// data it adds to the layout (the layout's tree owns those).
class CKVLRedundancyEntry {
 public:
  CKVLRedundancyEntry(std::unique_ptr<IKVLRedundancyGenerator> generator,
                      std::unique_ptr<CKVLRedundancyWriteMode> writeMode,
                      CFSStructureComposite* mapComposite, CFSStructureComposite* mapBackup,
                      CFSStructureComposite* feature, ISerialisationProgress* progress,
                      uint64_t blockSize, CKVLRedundancySet* set);
  ~CKVLRedundancyEntry();
  CKVLRedundancyEntry(const CKVLRedundancyEntry&) = delete;
  CKVLRedundancyEntry& operator=(const CKVLRedundancyEntry&) = delete;

  IKVLRedundancyGenerator* GetGenerator() const { return m_generator.get(); }
  CKVLRedundancyWriteMode* GetWriteMode() const { return m_writeMode.get(); }
  CFSStructureKVLRedundancyMap* GetMap() const { return m_map; }
  IFSStructureUDF* GetMapMirror() const { return m_mirror; }
  CFSStructureKVLRedundancyData* GetData() const { return m_data; }

 private:
  std::unique_ptr<IKVLRedundancyGenerator> m_generator;
  std::unique_ptr<CKVLRedundancyWriteMode> m_writeMode;
  CFSStructureKVLRedundancyMap* m_map;
  IFSStructureUDF* m_mirror;
  CFSStructureKVLRedundancyData* m_data;
};

}  // namespace udf
