#include "udf/settings/HostCodeMaps.h"

#include <array>

#include "udf/settings/GeneratorParameters.h"
#include "udf/descriptors/RevisionFields.h"

namespace udf {

namespace {

constexpr std::array<uint32_t, 3> kPartitionTypeOfHostCode = {kPartitionPhysical, kPartitionVirtual,
                                                              kPartitionSparable};
constexpr std::array<uint32_t, 9> kSpecialModeOfHostCode = {
    kModeNone, kModeDVDVideo,         kModeDVDPlusVR,    kModeDVDMinusVR, kModeBD_VIDEO,
    kModeNone, kModeBD_VIDEO_BDR_LOW, kModeHDDVDVideoVR, kModeUnnamed6};
constexpr uint32_t kNoHostPartitionCode = 3;

template <size_t N>
uint32_t HostCodeOf(const std::array<uint32_t, N>& valueOfCode, uint32_t value, uint32_t fallback) {
  for (uint32_t code = 0; code < N; ++code) {
    if (valueOfCode[code] == value) return code;
  }
  return fallback;
}

}  // namespace

uint32_t PartitionTypeFromHostCode(uint32_t code) {
  return code < kPartitionTypeOfHostCode.size() ? kPartitionTypeOfHostCode[code]
                                                : kPartitionPhysical;
}

uint32_t PartitionTypeToHostCode(uint32_t type) {
  return HostCodeOf(kPartitionTypeOfHostCode, type, kNoHostPartitionCode);
}

uint32_t SpecialModeFromHostCode(uint32_t code) {
  return code < kSpecialModeOfHostCode.size() ? kSpecialModeOfHostCode[code] : kModeNone;
}

uint32_t SpecialModeToHostCode(uint32_t mode) {
  return HostCodeOf(kSpecialModeOfHostCode, mode, 0);
}

uint32_t MultiSessionModeFromHostCode(uint32_t code) {
  switch (code) {
    case 0:
      return kMultiSessionBegin;
    case 1:
      return kMultiSessionContinue;
    default:
      return kMultiSessionNone;
  }
}

}  // namespace udf
