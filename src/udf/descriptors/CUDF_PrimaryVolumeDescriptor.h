/*
 * Lays out the 496 bytes that follow the descriptor tag and declares the class that presets the
 * constant ones. The struct is the recorded form itself, so the order and width of its fields are
 * the format, and the assertions stop the build if a change shifts one of the checked positions.
 * The class hands the struct to its fixed-size base as the body type, together with tag identifier
 * 1.
 */
#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>

#include "udf/descriptors/CUDF_FixedDescriptor.h"
#include "udf/descriptors/Charspec.h"
#include "udf/descriptors/EntityIdentifier.h"
#include "udf/descriptors/ExtentDescriptorRecord.h"
#include "udf/descriptors/UdfTimestamp.h"

namespace udf {

// ECMA-167 3/10.1 behind the tag.
struct PrimaryVolumeDescriptorBody {
  // The little_ types store their bytes in little-endian order on every host and have alignment 1,
  // so no padding is put in front of them. A plain uint32_t here would lose both properties.
  boost::endian::little_uint32_t volumeDescriptorSequenceNumber;               // 3/10.1.2
  boost::endian::little_uint32_t primaryVolumeDescriptorNumber;                // 3/10.1.3
  uint8_t volumeIdentifier[32];                                                // 3/10.1.4
  boost::endian::little_uint16_t volumeSequenceNumber;                         // 3/10.1.5
  boost::endian::little_uint16_t maximumVolumeSequenceNumber;                  // 3/10.1.6
  boost::endian::little_uint16_t interchangeLevel;                             // 3/10.1.7
  boost::endian::little_uint16_t maximumInterchangeLevel;                      // 3/10.1.8
  boost::endian::little_uint32_t characterSetList;                             // 3/10.1.9
  boost::endian::little_uint32_t maximumCharacterSetList;                      // 3/10.1.10
  uint8_t volumeSetIdentifier[128];                                            // 3/10.1.11
  CharspecRecord descriptorCharacterSet;                                       // 3/10.1.12
  CharspecRecord explanatoryCharacterSet;                                      // 3/10.1.13
  ExtentDescriptorRecord volumeAbstract;                                       // 3/10.1.14
  ExtentDescriptorRecord volumeCopyrightNotice;                                // 3/10.1.15
  EntityIdentifierRecord applicationIdentifier;                                // 3/10.1.16
  TimestampRecord recordingDateAndTime;                                        // 3/10.1.17
  EntityIdentifierRecord implementationIdentifier;                             // 3/10.1.18
  uint8_t implementationUse[64];                                               // 3/10.1.19
  boost::endian::little_uint32_t predecessorVolumeDescriptorSequenceLocation;  // 3/10.1.20
  boost::endian::little_uint16_t flags;                                        // 3/10.1.21
  uint8_t reserved[22];                                                        // 3/10.1.22
};

// A descriptor fills 512 bytes and its tag takes the first 16, which leaves 496 for the body.
static_assert(sizeof(PrimaryVolumeDescriptorBody) == 512 - 16);
// Adding 16 for the tag turns an offset in the struct into a position in the whole descriptor. Two
// 4-byte numbers come first here, so 16 + 8 = 24.
static_assert(16 + offsetof(PrimaryVolumeDescriptorBody, volumeIdentifier) == 24);
static_assert(16 + offsetof(PrimaryVolumeDescriptorBody, characterSetList) == 64);
static_assert(16 + offsetof(PrimaryVolumeDescriptorBody, volumeSetIdentifier) == 72);
static_assert(16 + offsetof(PrimaryVolumeDescriptorBody, descriptorCharacterSet) == 200);
// Two character sets of 64 bytes each lie in between: 200 + 128 = 328.
static_assert(16 + offsetof(PrimaryVolumeDescriptorBody, volumeAbstract) == 328);
static_assert(16 + offsetof(PrimaryVolumeDescriptorBody, applicationIdentifier) == 344);
static_assert(16 + offsetof(PrimaryVolumeDescriptorBody, recordingDateAndTime) == 376);
static_assert(16 + offsetof(PrimaryVolumeDescriptorBody, implementationIdentifier) == 388);
static_assert(16 + offsetof(PrimaryVolumeDescriptorBody, predecessorVolumeDescriptorSequenceLocation) == 484);
// The 2 bytes of flags and 22 reserved bytes close the descriptor: 488 + 24 = 512.
static_assert(16 + offsetof(PrimaryVolumeDescriptorBody, flags) == 488);

}  // namespace udf

// A single-volume, single-set primary volume descriptor at interchange level 2 (the level UDF
// asks for), CS0 throughout and our implementation identifier. The writer adds the numbers,
// the identifiers and the recording time.
class CUDF_PrimaryVolumeDescriptor : public CUDF_FixedDescriptor<udf::PrimaryVolumeDescriptorBody, 1> {
 public:
  // osClass ends up in the implementation identifier only; serialFlag goes to the base unchanged.
  CUDF_PrimaryVolumeDescriptor(uint8_t osClass, int serialFlag);
};
