#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "udf/creator/VMGIParser.h"
#include "udf/creator/VTSIParser.h"

class CFileItem;

namespace udf {
class CFSStructureCompositeP;
class IPartition;
class ISerialisationProgress;
class IStructureTree;
}  // namespace udf

// Places the files of a VIDEO_TS folder where its information files say. The creator hands it
// every file in placement order; for the files of a DVD-Video sequence (VIDEO_TS.IFO up to the
// backup of the last title set) it answers the padding that must lie before the file's data and
// a line of the alignment log. Positions are blocks counted from the first block of
// VIDEO_TS.IFO, as the information files count them.
//
// A file that cannot lie where the information files say (an unreadable information file, a
// title set that overlaps its predecessor, a video object without its information file) is not
// placed anyway: Refusal() then says why, and the image must not be made.
class DVDVideoAligner {
 public:
  // layerLimit: the last block position of the first layer at which a layer break may be
  // chosen, 0 when no break is to be chosen.
  explicit DVDVideoAligner(int64_t layerLimit);
  ~DVDVideoAligner();

  // The padding to put directly before the item's data, already in the tree, or null. log
  // receives the item's lines of the alignment log (nothing for an item outside a sequence).
  udf::CFSStructureCompositeP* Align(CFileItem* item,
                                     udf::IPartition* partition,
                                     udf::IStructureTree* tree,
                                     udf::ISerialisationProgress* progress, int64_t blockSize,
                                     std::wstring* log);

  // Why the file of the last Align cannot lie where the information files say (the log's
  // message); empty when it can.
  const std::wstring& Refusal() const { return m_refusal; }
  // The padding before VIDEO_TS.IFO, through which the layout moves all DVD-Video files.
  udf::CFSStructureCompositeP* FirstPadding() const { return m_firstPadding; }
  int64_t LayerLimit() const { return m_layerLimit; }
  // Block positions up to the layer limit at which cells of the title sets begin, each once.
  const std::vector<int64_t>& LayerBreakCandidates() const { return m_layerBreakCandidates; }
  bool InSequence() const { return m_managerInformation != nullptr; }

  // No DVD holds more blocks than a dual-layer one; a file the information files put beyond
  // that would need a padding of terabytes.
  static constexpr int64_t kLargestDisc = 4173824;

 private:
  struct FileContext;

  udf::CFSStructureCompositeP* AlignManagerInformation(FileContext& file);
  udf::CFSStructureCompositeP* AlignTitleSetInformation(FileContext& file);
  udf::CFSStructureCompositeP* AlignManagerBackup(FileContext& file);
  udf::CFSStructureCompositeP* AlignTitleSetBackup(FileContext& file);
  udf::CFSStructureCompositeP* AlignManagerObjects(FileContext& file);
  udf::CFSStructureCompositeP* AlignTitleSetObjects(FileContext& file);

  int64_t AlignInformationFile(FileContext& file, uint32_t lastSector, PFile* candidates);
  int64_t AlignBackupFile(FileContext& file, uint32_t infoLastSector, uint32_t setLastSector);
  int64_t PadTo(FileContext& file, int64_t target, const wchar_t* overlap);
  bool CheckTitleSetNumber(FileContext& file);
  void CollectCandidates(PFile* file, int64_t offset);
  udf::CFSStructureCompositeP* CreatePaddingComposite(FileContext& file, const wchar_t* name,
                                                      int64_t blocks);
  void Refuse(FileContext& file, const std::wstring& message);

  int32_t m_titleSet = 0;
  int64_t m_position = 0;
  std::wstring m_name;
  std::unique_ptr<VMGIParser> m_managerInformation;
  std::unique_ptr<VTSIParser> m_titleSetInformation;
  udf::CFSStructureCompositeP* m_firstPadding = nullptr;
  int64_t m_layerLimit;
  std::vector<int64_t> m_layerBreakCandidates;
  std::unordered_set<int64_t> m_candidateSet;
  std::wstring m_refusal;
};
