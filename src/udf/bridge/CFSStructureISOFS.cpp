#include "udf/bridge/CFSStructureISOFS.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "iso9660/CSectorGroup.h"
#include "portable/PFile.h"
#include "portable/CTextError.h"
#include "udf/model/IDataReceiver.h"
#include "udf/model/StructureBlocks.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

using Kind = CISOTransferItem::SectorGroupKind;
// The order of the meta data from the structure's block on.
constexpr std::array kMetaDataKinds = {Kind::kBootCatalogue, Kind::kPathL, Kind::kPathM, Kind::kJolietPathL, Kind::kJolietPathM,
                                       Kind::kDirectories, Kind::kJolietDirectories};
constexpr int64_t kWriterSectorSize = 2048;

constexpr const wchar_t* kSourceFile = L"ISO9660Bridge";
constexpr uint32_t kShown = 0;
constexpr uint32_t kFatal = 1;
constexpr uint32_t kErrorIconResource = 30;

bool RefuseBridge(const std::wstring& text, int32_t line) {
  ERRAdd(CTextError(text.c_str(), kSourceFile, line, kShown, nullptr, kFatal, kErrorIconResource));
  return false;
}

}  // namespace

CFSStructureISOFS::CFSStructureISOFS(std::unique_ptr<ISOBridgeSource> source)
    : CFSStructureUDF(L"ISO9660 Meta Data"), m_source(std::move(source)),
      m_item(std::make_unique<MyISOTransferItem>()) {}

// The prepare's progress has long returned by now: the writer is reset without one.
CFSStructureISOFS::~CFSStructureISOFS() {
  if (m_state != State::kNotPrepared) m_item->Reset(nullptr);
}

bool CFSStructureISOFS::PrepareISO(const IPositionManager& pm, int64_t blockSize) {
  if (m_state != State::kNotPrepared) {
    m_item->Reset(m_source ? m_source->progress : nullptr);
    m_state = State::kNotPrepared;
  }
  if (!m_source || !m_source->compilation) {
    m_state = State::kFailed;
    return RefuseBridge(L"the ISO 9660 bridge has no compilation to read", __LINE__);
  }
  if (blockSize != kWriterSectorSize) {
    m_state = State::kFailed;
    return RefuseBridge(L"the ISO 9660 bridge needs sectors of 2048 bytes; this medium has " +
                            std::to_wstring(blockSize),
                        __LINE__);
  }
  const int64_t startBlock = GetStructureBlock(*this, pm, blockSize);
  if (startBlock < 0 || startBlock >= CISOTransferItem::kDefaultSectorLimit) {
    m_state = State::kFailed;
    return RefuseBridge(L"the ISO 9660 bridge's meta data would begin at sector " + std::to_wstring(startBlock) +
                            L", beyond the last sector ISO 9660 can address (" +
                            std::to_wstring(CISOTransferItem::kDefaultSectorLimit - 1) + L")",
                        __LINE__);
  }
  m_item->SetStartBlock(static_cast<uint32_t>(startBlock));
  m_item->ScanItems(m_source->compilation);
  if (!CheckItemReach()) {
    m_state = State::kFailed;
    return false;
  }
  const int rc = m_item->Init(m_source->progress, m_source->compilation, m_source->recorders,
                              CISOTransferItem::kDefaultSectorLimit);
  m_state = rc == 0 ? State::kPrepared : State::kFailed;
  if (m_state == State::kPrepared && !CheckMetaDataReach(startBlock)) m_state = State::kFailed;
  if (m_state == State::kPrepared) m_item->ExtendVolumeToFileData();
  return m_state == State::kPrepared;
}

// A directory record holds a 32-bit sector, and this writer's images end at its sector limit:
// anything past it would be read at a wrong place, so the image is refused.
bool CFSStructureISOFS::CheckItemReach() {
  const std::wstring& item = m_item->GetUnreachableItem();
  if (item.empty()) return true;
  return RefuseBridge(L"the ISO 9660 bridge cannot reach the data of \"" + item + L"\": it ends beyond sector " +
                          std::to_wstring(CISOTransferItem::kDefaultSectorLimit - 1) +
                          L", the last sector ISO 9660 can address, or lies in pieces; make the image "
                          L"without the bridge",
                      __LINE__);
}

bool CFSStructureISOFS::CheckMetaDataReach(int64_t startBlock) {
  const int64_t end = startBlock + CountMetaDataSectors();
  if (end > CISOTransferItem::kDefaultSectorLimit) {
    return RefuseBridge(L"the ISO 9660 bridge's meta data would end beyond sector " +
                            std::to_wstring(CISOTransferItem::kDefaultSectorLimit - 1) +
                            L", the last sector ISO 9660 can address",
                        __LINE__);
  }
  return true;
}

uint32_t CFSStructureISOFS::CountMetaDataSectors() const {
  uint32_t sectors = 0;
  for (Kind kind : kMetaDataKinds) sectors += m_item->GetSectorsOf(kind);
  return sectors + CountBootImageSectors();
}

uint32_t CFSStructureISOFS::CountBootImageSectors() const {
  const CBootImageItem* boot = m_item->GetBootImageItem();
  if (!boot) return 0;
  return static_cast<uint32_t>((boot->GetImageBytes() + kWriterSectorSize - 1) / kWriterSectorSize);
}

// The boot image has no UDF file of its own: its sectors are the last of the meta data, where
// the catalogue's load address points.
bool CFSStructureISOFS::WriteBootImage(IDataReceiver& receiver, int64_t blockSize) {
  CBootImageItem* boot = m_item->GetBootImageItem();
  if (!boot) return true;
  std::unique_ptr<PFile> data(boot->GetDataFile());
  if (!data || data->Seek(kSeekBegin, 0) != 0) return RefuseBridge(L"the boot image cannot be read", __LINE__);
  std::vector<uint8_t> sector(static_cast<size_t>(blockSize));
  for (uint32_t index = 0; index < CountBootImageSectors(); ++index) {
    uint32_t filled = 0;
    while (filled < sector.size()) {
      uint32_t read = 0;
      if (uint32_t failure = data->Read(sector.data() + filled, static_cast<uint32_t>(sector.size()) - filled, &read)) {
        return RefuseBridge(L"the boot image cannot be read (error " + std::to_wstring(failure) + L")", __LINE__);
      }
      if (read == 0) break;
      filled += read;
    }
    std::fill(sector.begin() + filled, sector.end(), 0);
    if (!receiver.Receive(sector.data(), blockSize)) return false;
  }
  return true;
}

int64_t CFSStructureISOFS::GetSize(const IPositionManager&, int64_t blockSize) const {
  if (m_state != State::kPrepared) return 0;
  return static_cast<int64_t>(CountMetaDataSectors()) * blockSize;
}

bool CFSStructureISOFS::Write(const IPositionManager&, IDataReceiver& receiver, int64_t blockSize) {
  if (m_state != State::kPrepared || blockSize != kWriterSectorSize) return false;
  for (Kind kind : kMetaDataKinds) {
    if (kind == Kind::kDirectories || kind == Kind::kJolietDirectories) {
      // The writer builds its directories' sectors only as they are asked for.
      auto receive = [&receiver, blockSize](const uint8_t* sector) { return receiver.Receive(sector, blockSize) ? 0 : -1; };
      if (m_item->ProduceDirectorySectors(kind == Kind::kJolietDirectories, receive) != 0) return false;
      continue;
    }
    if (!WriteGroups({m_item->GetSectorGroup(kind)}, receiver, blockSize)) return false;
  }
  return WriteBootImage(receiver, blockSize);
}

// A layout refused after the writer succeeded keeps its sectors: they must not be written.
const CSectorGroup* CFSStructureISOFS::GetPreparedGroup(CISOTransferItem::SectorGroupKind kind) const {
  return m_state == State::kPrepared ? m_item->GetSectorGroup(kind) : nullptr;
}
const CSectorGroup* CFSStructureISOFS::GetPrimaryGroup() const { return GetPreparedGroup(Kind::kPrimary); }
const CSectorGroup* CFSStructureISOFS::GetSupplementaryGroup() const { return GetPreparedGroup(Kind::kSupplementary); }
const CSectorGroup* CFSStructureISOFS::GetTerminatorGroup() const { return GetPreparedGroup(Kind::kTerminator); }
const CSectorGroup* CFSStructureISOFS::GetBootRecordGroup() const { return GetPreparedGroup(Kind::kBootRecord); }

bool CFSStructureISOFS::WriteGroups(std::initializer_list<const CSectorGroup*> groups, IDataReceiver& receiver,
                                    int64_t blockSize) {
  // The writer's sectors are 2048 bytes: a longer block would read past them.
  if (blockSize != kWriterSectorSize) return CountSectors(groups) == 0;
  for (const CSectorGroup* group : groups) {
    if (!group) continue;
    for (uint32_t index = 0; index < group->GetCount(); ++index) {
      if (!receiver.Receive(group->GetSector(index), blockSize)) return false;
    }
  }
  return true;
}

uint32_t CFSStructureISOFS::CountSectors(std::initializer_list<const CSectorGroup*> groups) {
  uint32_t sectors = 0;
  for (const CSectorGroup* group : groups) sectors += group ? group->GetCount() : 0;
  return sectors;
}

}  // namespace udf
