/*
 * Brings the files of a DVD-Video folder to the blocks that its information files name, by making
 * padding to go in front of them. Align takes the files one at a time in disc order and keeps its
 * state between calls. VIDEO_TS.IFO starts a sequence at block 0, a title set's .IFO makes that
 * set the current one, and the .VOB and .BUP files behind it are measured against it. m_position
 * counts the blocks since the start of VIDEO_TS.IFO, padding included. The backup of the highest
 * title set ends the sequence.
 */
#include "udf/creator/DVDVideoAligner.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "portable/PFile.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/model/FixedPadding.h"
#include "udfgen/CFileItem.h"

namespace {

// The length of VIDEO_TS.IFO and of VTS_01_0.IFO. The fixed indexes used on names, up to the
// extension at 8, rely on at least this many characters.
constexpr size_t kNameLength = 12;

std::wstring UpperCasedFileName(const wchar_t* displayName) {
  std::wstring name = displayName ? displayName : L"";
  // Hosts may name an item by its path in the compilation; the file's own name is what counts.
  const size_t slash = name.find_last_of(L"/\\");
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  for (wchar_t& character : name) character = static_cast<wchar_t>(std::towupper(character));
  return name;
}

bool IsDigit(wchar_t character) { return character >= L'0' && character <= L'9'; }

// The nn of VTS_nn_..., or -1 when the name has no two digits there.
int32_t TitleSetNumberOf(const std::wstring& name) {
  // VTS_07_1.VOB gives 0 * 10 + 7 = 7. VIDEO_TS.IFO has letters or an underscore there and gives
  // -1, which m_titleSet then holds for the manager.
  if (!IsDigit(name[4]) || !IsDigit(name[5])) return -1;
  return (name[4] - L'0') * 10 + (name[5] - L'0');
}

bool HasPart(const std::wstring& name, size_t at, const wchar_t* part) {
  return name.compare(at, std::wcslen(part), part) == 0;
}

// Closes and deletes the file on every way out of a method, early returns included. A null from
// OpenData is kept, so users test file before parsing. Copying is off because two owners would
// delete the same file.
struct OpenedFile {
  explicit OpenedFile(CFileItem* item) : file(item->OpenData()) {}
  ~OpenedFile() {
    if (file) file->Close();
    delete file;
  }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  PFile* file;
};

}  // namespace

// What one call of Align hands to its helpers. The notes and refusals gathered in message end up
// in that file's log text.
struct DVDVideoAligner::FileContext {
  CFileItem* item;
  udf::IPartition* partition;
  udf::IStructureTree* tree;
  udf::ISerialisationProgress* progress;
  int64_t blockSize;
  int64_t size;
  int64_t fileBlocks;
  std::wstring message;
};

DVDVideoAligner::DVDVideoAligner(int64_t layerLimit) : m_layerLimit(layerLimit) {}

DVDVideoAligner::~DVDVideoAligner() = default;

// Null means that no composite goes in front of the file. A refusal does not end the sequence, and
// m_refusal tells of the latest call only.
udf::CFSStructureCompositeP* DVDVideoAligner::Align(
    CFileItem* item, udf::IPartition* partition,
    udf::IStructureTree* tree, udf::ISerialisationProgress* progress, int64_t blockSize,
    std::wstring* log) {
  m_refusal.clear();
  m_name = UpperCasedFileName(item->GetName());
  if (m_name.size() < kNameLength || blockSize <= 0) return nullptr;
  const int64_t size = std::max<int64_t>(item->GetDataSize(), 0);
  // Rounded up to whole blocks: 5000 bytes in blocks of 2048 take 3, while the log shows them as
  // 2:904.
  FileContext file{item, partition, tree, progress, blockSize, size,
                   (size + blockSize - 1) / blockSize, {}};
  const bool managerInformation = m_name == L"VIDEO_TS.IFO";
  // Outside a sequence files are passed over, until a VIDEO_TS.IFO has been parsed.
  if (!managerInformation && !m_managerInformation) {
    log->clear();
    return nullptr;
  }
  const int64_t startPosition = managerInformation ? 0 : m_position;
  // The padding is found afterwards by subtraction. So each helper below, except the one for
  // VIDEO_TS.IFO, must add the file's blocks to m_position exactly once, even when it refuses the
  // file.
  const int64_t positionBefore = m_position;
  udf::CFSStructureCompositeP* padding = nullptr;
  const bool titleSetFile = HasPart(m_name, 0, L"VTS_");
  if (managerInformation) {
    padding = AlignManagerInformation(file);
  } else if (titleSetFile && HasPart(m_name, 8, L".IFO")) {
    padding = AlignTitleSetInformation(file);
  } else if (m_name == L"VIDEO_TS.BUP") {
    padding = AlignManagerBackup(file);
  } else if (titleSetFile && HasPart(m_name, 8, L".BUP")) {
    padding = AlignTitleSetBackup(file);
  } else if (m_name == L"VIDEO_TS.VOB") {
    padding = AlignManagerObjects(file);
  } else if (titleSetFile && HasPart(m_name, 8, L".VOB")) {
    padding = AlignTitleSetObjects(file);
  } else {
    // Goes into the log only: m_refusal stays empty, and the blocks still count for the files that
    // follow.
    file.message = L"Error: Illegal file found in DVD Video file sequence.";
    m_position += file.fileBlocks;
  }
  // What the padding added to the position: the file starts behind it.
  const int64_t pad = managerInformation ? 0 : m_position - positionBefore - file.fileBlocks;
  std::wstring text = m_name + L" size=(" + std::to_wstring(size / blockSize) + L":" +
                      std::to_wstring(size % blockSize) + L"): pad=" +
                      std::to_wstring(static_cast<uint32_t>(pad)) + L" -> start=" +
                      std::to_wstring(startPosition + pad) + L"\n";
  if (!file.message.empty()) text += L"   " + file.message + L"\n";
  // In a call for another file only AlignBackupFile drops the manager information, so this line
  // marks the last file of the sequence.
  if (!managerInformation && !m_managerInformation) text += L"End of DVD Video file sequence.\n";
  if (managerInformation && m_managerInformation) {
    text = L"Start of DVD Video file sequence with " +
           std::to_wstring(m_managerInformation->HighestTitleSet()) + L" title sets.\n" + text;
  }
  *log = std::move(text);
  return padding;
}

udf::CFSStructureCompositeP* DVDVideoAligner::AlignManagerInformation(FileContext& file) {
  // Cleared before the file is opened, so that after a failure nothing of an earlier sequence
  // remains and the following files are passed over.
  m_position = 0;
  m_titleSetInformation.reset();
  m_managerInformation.reset();
  OpenedFile opened(file.item);
  if (!opened.file) {
    Refuse(file, L"Error: Read error. Unable to align files for DVD Video. ");
    return nullptr;
  }
  m_managerInformation = VMGIParser::Parse(opened.file);
  if (!m_managerInformation) {
    Refuse(file, L"Couldn't create a VMGIParser. Skipping DVD Video files alignment. ");
    return nullptr;
  }
  AlignInformationFile(file, m_managerInformation->InformationLastSector(), nullptr);
  // Made with no blocks, as the sequence starts at this file; the pointer is also kept in
  // m_firstPadding.
  m_firstPadding = CreatePaddingComposite(file, L"Padding before VIDEO_TS.IFO file", 0);
  return m_firstPadding;
}

udf::CFSStructureCompositeP* DVDVideoAligner::AlignTitleSetInformation(FileContext& file) {
  // Dropped first: if this file cannot be read or parsed, the .VOB and .BUP files behind it are
  // refused instead of being measured against the previous set.
  m_titleSetInformation.reset();
  OpenedFile opened(file.item);
  if (!opened.file) {
    Refuse(file, L"Error: Read error. ");
    m_position += file.fileBlocks;
    return nullptr;
  }
  m_titleSetInformation = VTSIParser::Parse(opened.file, static_cast<uint32_t>(file.blockSize));
  if (!m_titleSetInformation) {
    Refuse(file, L"Error: Parse error. ");
    m_position += file.fileBlocks;
    return nullptr;
  }
  const int64_t pad =
      AlignInformationFile(file, m_titleSetInformation->InformationLastSector(), opened.file);
  return CreatePaddingComposite(file, L"Padding before .IFO file", pad);
}

// Relies on m_titleSet still being -1 from VIDEO_TS.IFO, which makes the offset 0; the file is
// therefore expected in front of the first title set.
udf::CFSStructureCompositeP* DVDVideoAligner::AlignManagerBackup(FileContext& file) {
  const int64_t pad = AlignBackupFile(file, m_managerInformation->InformationLastSector(),
                                      m_managerInformation->ManagerLastSector());
  return CreatePaddingComposite(file, L"Padding before VIDEO_TS.BUP file", pad);
}

udf::CFSStructureCompositeP* DVDVideoAligner::AlignTitleSetBackup(FileContext& file) {
  // Without its information file the backup's set has no known end: like a video object of it.
  if (!m_titleSetInformation) {
    Refuse(file, L"Error: No matching IFO file encountered for current BUP.");
    m_position += file.fileBlocks;
    return nullptr;
  }
  if (!CheckTitleSetNumber(file)) {
    m_position += file.fileBlocks;
    return nullptr;
  }
  const int64_t pad = AlignBackupFile(file, m_titleSetInformation->InformationLastSector(),
                                      m_titleSetInformation->TitleSetLastSector());
  return CreatePaddingComposite(file, L"Padding before VTS_*.BUP file", pad);
}

udf::CFSStructureCompositeP* DVDVideoAligner::AlignManagerObjects(FileContext& file) {
  const int64_t pad = PadTo(file, m_managerInformation->MenuObjectsStart(),
                            L"Error: VOB file overlaps with predecessor according to IFO.");
  // A pad of 0 still gives an empty composite; only -1, a refused target, gives null.
  udf::CFSStructureCompositeP* padding =
      pad >= 0 ? CreatePaddingComposite(file, L"Padding before VIDEO_TS.VOB file", pad) : nullptr;
  m_position += file.fileBlocks;
  return padding;
}

udf::CFSStructureCompositeP* DVDVideoAligner::AlignTitleSetObjects(FileContext& file) {
  udf::CFSStructureCompositeP* padding = nullptr;
  if (!m_titleSetInformation) {
    Refuse(file, L"Error: No matching IFO file encountered for current VOB.");
  } else if (CheckTitleSetNumber(file)) {
    const int64_t offset =
        m_titleSet < 0 ? 0 : m_managerInformation->GetTitleSetStart(m_titleSet);
    if (offset < 0) {
      // Only parts 0 and 1 have a start in the information file, relative to the set. VTS_01_2.VOB
      // and higher parts follow their predecessor without padding.
      Refuse(file, L"Error: TS not referenced in VIDEO_TS.IFO.");
    } else if (m_name[7] == L'0' || m_name[7] == L'1') {
      const bool menu = m_name[7] == L'0';
      const int64_t target = offset + (menu ? m_titleSetInformation->MenuObjectsStart()
                                            : m_titleSetInformation->TitleObjectsStart());
      const int64_t pad =
          PadTo(file, target,
                menu ? L"Error: VTSMVOB file overlaps with predecessor according to IFO."
                     : L"Error: VTSTTVOB file overlaps with predecessor according to IFO.");
      if (pad > 0) padding = CreatePaddingComposite(file, L"Padding before .VOB file", pad);
    }
  }
  m_position += file.fileBlocks;
  return padding;
}

// Makes the file's title set the current one and answers the padding to its start. With the
// position at 990, a set start of 1000 and a file of 20 blocks, the answer is 10 and the position
// becomes 1010; CreatePaddingComposite then adds the 10, which gives 1020, the end of the file.
int64_t DVDVideoAligner::AlignInformationFile(FileContext& file, uint32_t lastSector,
                                              PFile* candidates) {
  m_titleSet = TitleSetNumberOf(m_name);
  const int64_t offset = m_titleSet < 0 ? 0 : m_managerInformation->GetTitleSetStart(m_titleSet);
  int64_t pad = 0;
  if (offset < 0) {
    // Tested before PadTo so that the refusal can name both block numbers; PadTo therefore gets an
    // empty overlap text.
    Refuse(file, L"Error: TS not referenced in VIDEO_TS.IFO.");
  } else if (m_position > offset) {
    Refuse(file, L"Error: Titleset overlap: " + std::to_wstring(m_position) +
                     L" blocks written, offset of next TS: " + std::to_wstring(offset) + L".");
  } else {
    pad = PadTo(file, offset, L"");
    if (pad >= 0 && int64_t{lastSector} + 1 != file.fileBlocks) {
      file.message = L"Note: Length found in IFO-file (" + std::to_wstring(int64_t{lastSector} + 1) +
                     L" blocks) different from actual file length (" +
                     std::to_wstring(file.fileBlocks) + L"blocks)";
    }
    pad = std::max<int64_t>(pad, 0);
    // A set that could not be placed must not offer layer breaks, since its offset would be wrong.
    // A layer limit of 0 or less turns the collecting off.
    if (m_refusal.empty() && m_layerLimit > 0 && m_titleSetInformation && candidates)
      CollectCandidates(candidates, offset);
  }
  m_position += file.fileBlocks;
  return pad;
}

// A backup is aligned by its end, not its start, so its own blocks are added first. With a set
// start of 1000 and a last sector of 4999, the set ends at 6000; a backup of 20 blocks at position
// 5900 reaches 5920, gets 80 blocks of padding and fills 5980 to 5999.
int64_t DVDVideoAligner::AlignBackupFile(FileContext& file, uint32_t infoLastSector,
                                         uint32_t setLastSector) {
  m_position += file.fileBlocks;
  const int64_t offset = m_titleSet < 0 ? 0 : m_managerInformation->GetTitleSetStart(m_titleSet);
  int64_t pad = 0;
  if (offset < 0) {
    Refuse(file, L"Error: Info: TS not referenced in VIDEO_TS.IFO.");
  } else {
    const int64_t end = int64_t{setLastSector} + 1 + offset;
    if (m_position <= end) {
      pad = PadTo(file, end, L"");
      pad = std::max<int64_t>(pad, 0);
      if (int64_t{infoLastSector} + 1 != file.fileBlocks) {
        file.message = L"Note: Length found in IFO-file (" +
                       std::to_wstring(int64_t{infoLastSector} + 1) +
                       L" blocks) different from actual file length (" +
                       std::to_wstring(file.fileBlocks) + L"blocks)";
      }
    } else {
      // A set that is too long is only noted, not refused: the backup follows directly, with a pad
      // of 0.
      file.message = L"Note: Titleset longer than promised in VIDEO_TS.IFO. TS length found " +
                     std::to_wstring(m_position - offset) + L", expected " +
                     std::to_wstring(int64_t{setLastSector} + 1) + L".";
    }
  }
  // With the manager information gone, Align passes over further files until the next
  // VIDEO_TS.IFO.
  if (m_titleSet == m_managerInformation->HighestTitleSet()) {
    m_titleSetInformation.reset();
    m_managerInformation.reset();
  }
  return pad;
}

// The padding that brings the position to target; -1, refused with overlap's text, when the
// position is beyond it already, or with a text of its own when no disc reaches the target.
int64_t DVDVideoAligner::PadTo(FileContext& file, int64_t target, const wchar_t* overlap) {
  // A target equal to the position is fine and gives 0, which is why a refusal needs the separate
  // value -1.
  if (target < m_position) {
    Refuse(file, overlap);
    return -1;
  }
  // Counts the file's own length too, so that a damaged information file cannot ask for an
  // enormous padding.
  if (target + file.fileBlocks > kLargestDisc) {
    Refuse(file, L"Error: the information files place the file at block " +
                     std::to_wstring(target) + L", beyond the end of any DVD.");
    return -1;
  }
  return target - m_position;
}

// Compares with the set of the last information file that was aligned: after VTS_02_0.IFO, a
// VTS_03_1.VOB is refused.
bool DVDVideoAligner::CheckTitleSetNumber(FileContext& file) {
  const int32_t number = TitleSetNumberOf(m_name);
  if (number == m_titleSet) return true;
  Refuse(file, L" Unexpected TS number in filename, " +
                   std::to_wstring(static_cast<uint32_t>(m_titleSet)) + L" expected.");
  return false;
}

// Cell starts count from the start of the title set, so the set's offset turns them into blocks of
// the sequence: 500 in a set at 1000 becomes 1500. Blocks beyond the layer limit are left out.
void DVDVideoAligner::CollectCandidates(PFile* file, int64_t offset) {
  std::vector<int64_t> starts;
  m_titleSetInformation->CollectCellStarts(file, &starts);
  for (const int64_t start : starts) {
    const int64_t block = start + offset;
    // Each block once: the list stays as long as the first layer at most.
    if (block <= m_layerLimit && m_candidateSet.insert(block).second)
      m_layerBreakCandidates.push_back(block);
  }
}

// Also moves m_position over the padding, so callers must not add it themselves. Zero blocks give
// a composite without a pad. The pad is measured in bytes, hence the multiplication.
udf::CFSStructureCompositeP* DVDVideoAligner::CreatePaddingComposite(FileContext& file,
                                                                     const wchar_t* name,
                                                                     int64_t blocks) {
  auto* composite = new udf::CFSStructureCompositeP(file.tree, name, file.partition, file.progress);
  if (blocks > 0) {
    m_position += blocks;
    composite->Add(new udf::CFSStructurePad(new udf::FixedPadding(blocks * file.blockSize)));
  }
  return composite;
}

// The log text gets every message of the call, while m_refusal keeps the first one.
void DVDVideoAligner::Refuse(FileContext& file, const std::wstring& message) {
  file.message += message;
  if (m_refusal.empty()) m_refusal = message;
}
