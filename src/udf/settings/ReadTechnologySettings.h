#pragma once
#include "udf/settings/CKVLOptions.h"
#include "udf/settings/RevocationBlockSetting.h"

class ICompilation;
class IRecorder;

namespace udf {

// The largest reliability factor a host may give: the composer multiplies the image's file data
// (at most 2^32 blocks of 2048 bytes, 2^43 bytes) by it, and the product must stay within 64 bits.
inline constexpr double kMaximumReliabilityFactor = 1000000.0;

// Fills the technology's options from the compilation when it enables the technology: reliability
// settings, keys, passwords and the host's result record; the revocation block comes from the
// setting. Keys that cannot be had, or a reliability factor that is not a finite number from 0 to
// kMaximumReliabilityFactor, add an error to the calling thread's list and throw udf_exception
// (-2).
void ReadTechnologySettings(
    CKVLOptions& options, ICompilation* compilation, IRecorder* recorder,
    const RevocationBlockSetting& revocation = kDefaultRevocationBlockSetting);

}  // namespace udf
