/*
 * Answers an identifier's questions about an entry that already lies on the medium. The location
 * comes from the recorded sector, translated by the partition, and the unique id is read out of
 * the recorded bytes. The position manager and block size play no part, since the layout does not
 * place this entry.
 */
#include "udf/model/FEProxyImported.h"

#include <boost/endian/conversion.hpp>
#include <cstring>

#include "udf/model/FEProxyNew.h"
#include "udf/partitions/IPartition.h"
#include "udfgen/IVexaFSExtUDFFileEntry.h"

namespace udf {

namespace {

constexpr uint16_t kFileEntryTag = 261;
constexpr uint16_t kExtendedFileEntryTag = 266;
// Where each form records its unique id (ECMA-167 4/14.9 and 4/14.17).
constexpr uint32_t kFileEntryUniqueIdOffset = 160;
constexpr uint32_t kExtendedFileEntryUniqueIdOffset = 200;

uint64_t Le64(const uint8_t* bytes) {
  uint64_t value;
  std::memcpy(&value, bytes, sizeof value);
  return boost::endian::little_to_native(value);
}

}  // namespace

FEProxyImported::FEProxyImported(IVexaFSExtUDFFileEntry* recorded,
                                 IPartition* partition, bool hidden)
    : m_recorded(recorded), m_partition(partition), m_hidden(hidden) {}

void FEProxyImported::GetLocation(BlockAddress& address, const IPositionManager&,
                                  int64_t) const {
  const BlockAddress block = m_partition->ToBlock(SectorAddress(m_recorded->GetSector()));
  // Only the block number is taken from the translated address; the partition number comes from
  // the partition itself.
  address = BlockAddress(m_partition->GetNumber(), block.GetBlock());
}

uint32_t FEProxyImported::GetFlags() const { return m_hidden ? FEProxyNew::kHidden : 0; }

uint64_t FEProxyImported::GetUniqueId() const {
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
  if (!m_recorded->GetEntry(&bytes, &length) || !bytes || length < 2) return kFallbackUniqueId;
  // The tag is stored low byte first, so bytes 5 and 1 give 5 + 256 = 261.
  const uint16_t tag = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
  // The id takes eight bytes, so this form needs at least 168 bytes and the extended one 208;
  // shorter entries get the fallback id.
  if (tag == kFileEntryTag && length >= kFileEntryUniqueIdOffset + 8) {
    return Le64(bytes + kFileEntryUniqueIdOffset);
  }
  if (tag == kExtendedFileEntryTag && length >= kExtendedFileEntryUniqueIdOffset + 8) {
    return Le64(bytes + kExtendedFileEntryUniqueIdOffset);
  }
  return kFallbackUniqueId;
}

}  // namespace udf
