#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kelvane/CKVLAnchorDescriptor.h"
#include "kelvane/CKVLDataReceiver.h"
#include "kelvane/CKVLFileTableHeaderDescriptor.h"
#include "udf/settings/CKVLOptions.h"

class CProgress;

namespace udf {

class CFSStructureComposite;
class CKVLRedundancySet;
struct StructureGroup;
class CFSStructureKVLFileExtent;
class CFSStructureKVLTAS;
class CKVLSecurityContext;
class IDataReceiver;
class IFSStructureUDF;
class IPositionManager;
class IStructureTree;
class ISerialisationProgress;

// One image's technology: its options, the protected files of the file table, the structures
// it adds to the layout and the keys its files are written under. The structures belong to the
// layout's tree, not to the state.
class CKVLState {
 public:
  CKVLState(CProgress* progress, uint64_t blockSize, uint64_t packetSize);
  ~CKVLState();
  CKVLState(const CKVLState&) = delete;
  CKVLState& operator=(const CKVLState&) = delete;

  CKVLOptions& GetOptions() { return m_options; }
  const CKVLOptions& GetOptions() const { return m_options; }

  // Records a protected file in the file table. A change of the layout after the set-up drops
  // the keys, so no file is written under flags that the set-up did not check.
  bool AddFileEntry(CFSStructureKVLFileExtent* extent, IStructureTree* tree,
                    ISerialisationProgress* progress);
  // The caller places the anchor.
  CFSStructureKVLTAS* CreateTAS();
  // The technology's structures with their mirrors, in one composite for the layout; null when
  // a structure cannot be made.
  CFSStructureComposite* CreateStructures(IStructureTree* tree, IPositionManager* pm,
                                          ISerialisationProgress* progress);
  // Adds reliability entries for a track whose content ends with content, in at most capacity
  // bytes of the medium beside the groups' blocks; the protected range starts at the session's
  // first whole packet. Always true: a track without room simply gets no entry.
  bool AddTrackRedundancy(IFSStructureUDF* content, int64_t capacity,
                          const std::vector<StructureGroup>& groups, IPositionManager* pm,
                          ISerialisationProgress* progress, int64_t sessionStart);
  const CKVLRedundancySet* GetRedundancySet() const { return m_redundancySet.get(); }
  // Builds the keys once the layout is final and reports the features used. False, with the
  // reason in GetSetUpError, when a protected file could not be written as its flags ask, the
  // keys do not belong together, or no feature is in use.
  bool SetUpSecurity();
  const std::string& GetSetUpError() const { return m_setUpError; }
  // Writes one structure through the technology's receiver.
  bool WriteData(IFSStructureUDF& structure, const IPositionManager& pm, IDataReceiver* out);

  KVLAnchorLocations GetAnchorLocations(const IPositionManager& pm, uint64_t blockSize) const;
  KVLFileTableHeaderFields GetFFITHeaderFields() const;
  KVLContentEncryptions GetContentEncryptions() const;
  const CKVLSecurityContext* GetSecurityContext() const { return m_context.get(); }
  uint64_t GetProtectedFileCount() const { return m_protectedFileCount; }

 private:
  bool Refuse(std::string reason);
  bool CheckKeys();
  bool CheckProtectedFiles();
  bool ReportFeatures();
  void LayoutChanged();

  CFSStructureComposite* m_anchor = nullptr;
  CFSStructureComposite* m_fileTable = nullptr;
  IFSStructureUDF* m_fileTableMirror = nullptr;
  IFSStructureUDF* m_securityInformation = nullptr;
  IFSStructureUDF* m_securityInformationMirror = nullptr;
  IFSStructureUDF* m_revocationBlock = nullptr;
  IFSStructureUDF* m_revocationBlockMirror = nullptr;
  CFSStructureComposite* m_main = nullptr;
  CFSStructureComposite* m_reliabilityFeature = nullptr;
  std::unique_ptr<CKVLRedundancySet> m_redundancySet;
  CFSStructureComposite* m_backup = nullptr;
  uint8_t m_anyDigestFlag = 0;
  uint8_t m_anyPasswordFlag = 0;
  uint8_t m_accessModes = 0;
  // Files whose flags select the further contribution.
  bool m_anyFurtherFile = false;
  // Which of the three encryptions the files need: password, further, both.
  bool m_needs[3] = {false, false, false};
  uint64_t m_protectedFileCount = 0;
  CKVLOptions m_options;
  CProgress* m_progress;
  uint64_t m_blockSize;
  uint64_t m_packetSize;
  std::unique_ptr<CKVLSecurityContext> m_context;
  std::string m_setUpError;
};

}  // namespace udf
