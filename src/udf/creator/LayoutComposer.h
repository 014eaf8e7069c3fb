#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "udf/creator/StructureGroup.h"

class DVDVideoAligner;
class GeneratorParameters;
class IRecorder;

namespace udf {

class CFSStructureComposite;
class CFSStructureCompositeP;
class CKVLState;
class IFSStructureUDF;
class IPaddingStrategy;
class IPositionManager;
class ISerialisationProgress;
class IStructureTree;
struct CreatorResult;

// One run of the composer (see Compose) over the creator's result. Nothing is kept between runs:
// every structure made here belongs to the tree.
class LayoutComposer {
 public:
  LayoutComposer(CFSStructureComposite* fileSystem, ISerialisationProgress* progress,
                 IStructureTree* tree, IPositionManager* pm, GeneratorParameters* parameters,
                 CKVLState* technology, DVDVideoAligner* aligner, CreatorResult* result,
                 IRecorder* recorder, std::vector<StructureGroup>* groups,
                 std::vector<IFSStructureUDF*>* regions);

  void Compose();

 private:
  void RequireRegions() const;
  void PlaceMultisessionSectors();
  void BuildNewStructures();
  void BuildDataTrack();
  void AddTechnologyStructures();
  void AddReliabilityData();
  void DecideTrailerPlace();
  void BuildTrailerTrack();
  void SpanPartition();
  void KeepAfterDataInDataTrack();
  void PlaceAfterDataTrack();
  void PadVirtualTrailer();
  void SplitSecondLayer();
  void ListGroups();
  // Moves the DVD-Video files to an ECC block, or to a layer break on a dual-layer disc.
  void ChooseLayerBreak() const;
  void RequireLayoutFits() const;
  void ReportTransferItems() const;

  CFSStructureComposite* NewComposite(const wchar_t* name,
                                      std::initializer_list<IFSStructureUDF*> children);
  void AddPadding(CFSStructureCompositeP* composite, IPaddingStrategy* strategy);
  void Place(IFSStructureUDF* structure, int64_t block);
  int64_t Blocks(const IFSStructureUDF* structure) const;
  int64_t ToBytes(int64_t blocks) const;
  int64_t SessionStart() const;
  int64_t TotalCapacity() const;

  CFSStructureComposite* m_fileSystem;
  ISerialisationProgress* m_progress;
  IStructureTree* m_tree;
  IPositionManager* m_pm;
  GeneratorParameters* m_parameters;
  CKVLState* m_technology;
  DVDVideoAligner* m_aligner;
  CreatorResult* m_result;
  IRecorder* m_recorder;
  std::vector<StructureGroup>* m_groups;
  std::vector<IFSStructureUDF*>* m_regions;
  int64_t m_blockSize;

  CFSStructureComposite* m_newStructures = nullptr;
  CFSStructureComposite* m_dataTrack = nullptr;
  CFSStructureComposite* m_trailerTrack = nullptr;
  CFSStructureComposite* m_afterDataTrack = nullptr;
  CFSStructureComposite* m_secondLayer = nullptr;
  // The partition spans the medium and the structures are grouped into tracks.
  bool m_trackLayout = false;
  bool m_trailerAtEnd = false;
};

}  // namespace udf
