#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class PFile;

// What a title set's information file (VTS_nn_0.IFO) says about the set's layout. Sectors
// count from the start of the title set; the cells' sectors from the start of its title objects.
class VTSIParser {
 public:
  // Null when a header field cannot be read.
  static std::unique_ptr<VTSIParser> Parse(PFile* file, uint32_t blockSize);

  // The sectors, counted from the start of the title set, at which the cells of its program
  // chains begin that may take a layer break (the seamless-playback flag clear), each once, in
  // the order found. Reading stops at the first field that cannot be read, keeping what was
  // found; program chains named twice are read once.
  void CollectCellStarts(PFile* file, std::vector<int64_t>* out) const;

  uint32_t BlockSize() const { return m_blockSize; }
  uint32_t TitleSetLastSector() const { return m_titleSetLastSector; }
  uint32_t InformationLastSector() const { return m_informationLastSector; }
  uint32_t MenuObjectsStart() const { return m_menuObjectsStart; }
  uint32_t TitleObjectsStart() const { return m_titleObjectsStart; }

  // A title set has no more program chains than this, and so no more cells to read.
  static constexpr uint32_t kMostProgramChains = 999;

 private:
  uint32_t m_blockSize = 0;
  uint32_t m_titleSetLastSector = 0;
  uint32_t m_informationLastSector = 0;
  uint32_t m_menuObjectsStart = 0;
  uint32_t m_titleObjectsStart = 0;
};
