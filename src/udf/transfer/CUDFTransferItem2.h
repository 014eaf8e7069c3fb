#pragma once
#include <cstdint>
#include <memory>

#include "udf/transfer/CUDFPartialTransferItem.h"

class CProgress;
class ICompilation;
class IRecorder;
class PFile;
class RecorderList;
struct UDFSessionState;

namespace udf {

struct LayoutBuild;

// The UDF generator's own transfer item. Its prepare lays out a whole image (parameters,
// structure tree, creator, composer and the dumps); it serves the first group of structures
// itself and chains one partial item for every further group, so that the host reads the image
// as a chain of items.
class CUDFTransferItem2 : public CUDFPartialTransferItem {
 public:
  CUDFTransferItem2();
  CUDFTransferItem2(const CUDFTransferItem2&) = delete;
  CUDFTransferItem2& operator=(const CUDFTransferItem2&) = delete;
  // Ends every transfer of the chain it made, then frees the layout and its partial items.
  ~CUDFTransferItem2() override;

  // The host's total of its own tracks; nothing here depends on it.
  void SetTrackTotal(uint32_t blocks);
  // Tells the kept compilation that the host set a generator option.
  void QueryCompilation(uint32_t option);
  void Notify();
  // 0, or the failure: -1 when the host aborted, -2 for an internal error (with its entry on the
  // calling thread's list), -4 when the image does not fit the medium. A failed prepare leaves
  // the layout released. The progress may be null.
  int Prepare(CProgress* progress, ICompilation* compilation, RecorderList* recorders);
  // Releases the layout and forgets the compilation and the recorders; 0.
  int Reset(uint32_t context);
  // The technology's set-up, once the layout is final: 0 without the technology or when the keys
  // are ready; -1, with the reason on the calling thread's list, when they are not. The
  // transfer of a technology image fails without it.
  int SetUpSecurity();

  // The path of the file whose data holds the sector, else "<" + the structure's name + ">",
  // cut to size / 2 - 1 characters; count receives the sectors of the structure there.
  // 0 when a structure lies there, else -1.
  int DescribeSector(uint32_t sector, wchar_t* text, uint32_t size, uint32_t* count) override;
  // Kept as the pre-gap of the track record until the next prepare describes the track; 1.
  int SetPreGap(uint32_t blocks) override;
  void SetMediaType(uint32_t mediaTypeMask, uint32_t sessionStart, uint32_t totalCapacity,
                    uint32_t* prepareAgain) override;
  // A new start lays the image out again unless the item starts at a fixed sector.
  void SetStartAddress(uint32_t sector) override;
  int QueryB(uint32_t word) override;
  int QueryD() override;
  int CanWriteToPFile() override;
  // The entries of the anchor sector map.
  uint32_t GetTrackCount() override;
  int GetTrackLength(uint32_t index, uint32_t* length) override;
  int GenerateData(uint32_t mode) override;

  // The five words cannot carry the file and the offset that the copy needs where pointers are
  // 64 bits wide: 0, nothing is copied. The copy is the typed form below.
  int WriteToPFile(CProgress* progress, uint32_t word1, uint32_t word2, uint32_t word3,
                   uint32_t word4, uint32_t word5) override;
  // Copies the data of the files the host asks to copy (CFileItem::QueryCopy) into file from
  // *offset on, and from then on takes their bytes from there. When the next file would pass
  // limit, *limitReached becomes 1 and the answer is 1. 0 when a write failed or was aborted.
  int WriteToPFile(CProgress* progress, PFile* file, int64_t* offset, int64_t limit,
                   uint32_t* limitReached);

  // Resets and prepares again with what the last prepare was given; false without a kept
  // compilation or when that prepare failed.
  bool Relayout();
  // Ends every started item of the chain, then frees the tree with every structure, the
  // parameters and the progress objects; the partial items stay, serving nothing.
  void ReleaseLayout();

  const UDFSessionState& GetSessionState() const { return *m_session; }

 private:
  void PrepareLayout(CProgress* progress, ICompilation* compilation, RecorderList* recorders);
  IRecorder* KeepHostObjects(CProgress* progress, ICompilation* compilation,
                             RecorderList* recorders);
  void SetUpParameters(IRecorder* recorder);
  void MakeTree();
  void MakeTechnologyState(IRecorder* recorder);
  bool HasFixedStartValue(IRecorder* recorder) const;
  void CreateStructures(LayoutBuild& build);
  void ComposeLayout(LayoutBuild& build, IRecorder* recorder);
  void Fixate(LayoutBuild& build);
  void MapAnchorSectors(const LayoutBuild& build, IRecorder* recorder);
  void ReportPartitionStart(const LayoutBuild& build);
  void WriteLogText(const LayoutBuild& build);
  void ServeGroups(const LayoutBuild& build);
  void CheckLayoutSize();
  int RelayoutWithCode();

  void EndChainTransfers();
  void DetachLayout();
  CTransferItem* ForeignChainTail();

  std::unique_ptr<UDFSessionState> m_session;
};

}  // namespace udf
