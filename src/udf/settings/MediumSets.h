#pragma once
#include <cstdint>

#include "vexaerr/DiscMediaType.h"

// The groups of media that the layout rules treat alike. Each is spelled out by its media and
// checked against the mask the host platform's tools use, so that the medium table and the
// rules cannot drift apart.
namespace udf {

inline constexpr uint32_t kCdMedia = kMediumCdR | kMediumCdRw | kMediumCdRom;
inline constexpr uint32_t kWritableCdMedia = kMediumCdR | kMediumCdRw;

inline constexpr uint32_t kWritableDvdMedia = kMediumDvdRw | kMediumDvdR | kMediumDvdPlusRw |
                                              kMediumDvdPlusR | kMediumDvdRam | kMediumDvdRwDl |
                                              kMediumDvdRDl | kMediumDvdPlusRDl;
// 16-sector ECC blocks.
inline constexpr uint32_t kDvdMedia = kWritableDvdMedia | kMediumDvdRom;

inline constexpr uint32_t kBdRMedia = kMediumBdR | kMediumBdRDl | kMediumBdRTl | kMediumBdRQl;
inline constexpr uint32_t kBdMedia =
    kBdRMedia | kMediumBdRom | kMediumBdRe | kMediumBdReDl | kMediumBdReTl | kMediumBdReQl;

inline constexpr uint32_t kWriteOnceMedia = kMediumCdR | kMediumDvdR | kMediumDvdPlusR |
                                            kMediumDvdRDl | kMediumDvdPlusRDl | kBdRMedia |
                                            kMediumHdDvdR | kMediumHdDvdRDl;

// Randomly writable media that the image spans whole.
inline constexpr uint32_t kRandomWritableMedia =
    kMediumDvdPlusRw | kMediumDvdRam | kMediumBdRe | kMediumBdReDl;

// Rewritable media whose next writable address is rounded up to a 32-sector ECC block.
inline constexpr uint32_t kNextWritableAddressRoundedMedia =
    kMediumBdRe | kMediumBdReDl | kMediumBdReTl | kMediumBdReQl | kMediumHdDvdRw | kMediumHdDvdRam;

static_assert(kCdMedia == 0x7000);
static_assert(kWritableCdMedia == 0x3000);
static_assert(kWritableDvdMedia == 0x4885e);
static_assert(kDvdMedia == 0x4887e);
static_assert(kBdRMedia == 0x40a10000);
static_assert(kBdMedia == 0xc1f30000);
static_assert(kWriteOnceMedia == (0x64a59000 | 20));
static_assert(kRandomWritableMedia == 0x1400048);
static_assert(kNextWritableAddressRoundedMedia == 0x99420000);

// The mask of a recorder that names no medium.
inline constexpr uint32_t kUnknownMediumMask = kWritableCdMedia;

}  // namespace udf
