/*
 * Assembles the multisession area in local records and copies them out only once their EDCs are
 * stored, so a failure leaves the area untouched. The long record depends on an information file
 * being given, the short record and the marker on a non-zero next writable address, and either can
 * appear without the other. The bytes of an absent record are not written, which is why the area
 * must arrive zeroed.
 */
#include "udf/model/BuildMultisessionInfo.h"

#include <algorithm>
#include <boost/endian/arithmetic.hpp>
#include <cstring>

#include "udf/descriptors/VMSInfoShortRecord.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CTeskerError.h"
#include "udf/model/IPositionManager.h"
#include "udf/settings/MediumSets.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

constexpr const wchar_t* kSourceFile = L"BuildMultisessionInfo";
constexpr int32_t kDescriptorFailure = -1;
constexpr size_t kShortRecordOffset = 32;
// The long record takes bytes 0 to 31, the short one 32 to 47, and the 4-byte marker ends the area
// at 52.
constexpr size_t kMarkerOffset = 48;
constexpr int64_t kSessionAlignment = 32;

bool Fail(int32_t line) {
  ERRAdd(CTeskerError(kSourceFile, line, kDescriptorFailure));
  return false;
}

bool FillLongRecord(const IPositionManager& pm, VMSInfoLongRecord& record,
                    const CFSStructureFE& infoFile, const std::string& name, int64_t blockSize) {
  record.Init();
  // A longer name is cut to 12 bytes; a shorter one keeps the zeros from Init behind it.
  const size_t nameLength = std::min(name.size(), VMSInfoLongRecord::kNameBytes);
  record.nameLength = static_cast<uint8_t>(nameLength);
  std::memcpy(record.name, name.data(), nameLength);
  const auto& extents = infoFile.GetExtents();
  if (extents.empty()) return false;
  record.startSector = static_cast<uint32_t>(extents.front()->GetStartSector(pm, blockSize));
  record.length = static_cast<uint32_t>(extents.front()->GetLength(pm, blockSize));
  return true;
}

int64_t ReferencedSector(const IPositionManager& pm, const IFSStructureUDF* referenced,
                         int64_t blockSize) {
  // Sector 0 stands for no referenced data, whether the structure is null or has no bytes.
  if (!referenced || referenced->GetSize(pm, blockSize) <= 0) return 0;
  return pm.GetPosition(referenced) / blockSize;
}

}  // namespace

bool BuildMultisessionInfo(const IPositionManager& pm, uint8_t* area, const CFSStructureFE* infoFile,
                           const std::string& name, const IFSStructureUDF* referenced,
                           int64_t nextWritableAddress, uint32_t discTypeMask, int64_t blockSize,
                           RecordEdcFunction edcFunction) {
  VMSInfoLongRecord longRecord{};
  const bool withLong = infoFile != nullptr;
  if (withLong && !FillLongRecord(pm, longRecord, *infoFile, name, blockSize)) return Fail(__LINE__);
  if (discTypeMask & kNextWritableAddressRoundedMedia) {
    // Rounds up to a multiple of 32: 100 becomes 131 / 32 * 32 = 128, while 96 stays 96. 0 stays
    // 0, so the short record is still left out.
    nextWritableAddress =
        (nextWritableAddress + kSessionAlignment - 1) / kSessionAlignment * kSessionAlignment;
  }
  VMSInfoShortRecord shortRecord{};
  const bool withShort = nextWritableAddress != 0;
  if (withShort) {
    shortRecord.Init();
    shortRecord.referencedSector = static_cast<uint32_t>(ReferencedSector(pm, referenced, blockSize));
    shortRecord.nextWritableAddress = static_cast<uint32_t>(nextWritableAddress);
  }
  // The EDC covers the whole record, so it is computed after the last field is set.
  if (withLong && longRecord.UpdateEdc(edcFunction) == 0) return Fail(__LINE__);
  if (withShort && shortRecord.UpdateEdc(edcFunction) == 0) return Fail(__LINE__);
  if (withLong) std::memcpy(area, &longRecord, sizeof longRecord);
  if (withShort) {
    std::memcpy(area + kShortRecordOffset, &shortRecord, sizeof shortRecord);
    // The little-endian type fixes the byte order on every host: 04 03 02 01.
    const boost::endian::little_uint32_t marker = kMultisessionInfoMarker;
    std::memcpy(area + kMarkerOffset, &marker, sizeof marker);
  }
  return true;
}

}  // namespace udf
