#pragma once
#include <cstdint>

#include "portable/CBasicString.h"
#include "udf/settings/CContributionSecret.h"
#include "udf/settings/CPasswordString.h"

namespace KVLDRMServices {
class IPrivateKey;
class IPublicKey;
}  // namespace KVLDRMServices

namespace udf {

// The Kelvane technology's settings for one image, filled from the compilation. Keys, revocation
// block and result record belong to whoever handed them in.
struct CKVLOptions {
  // Its id is recorded in the security information.
  KVLDRMServices::IPublicKey* publicKey = nullptr;
  // Set: the image is digested and signed.
  KVLDRMServices::IPrivateKey* privateKey = nullptr;
  // Shown with the signature in the feature report.
  CBasicString<wchar_t> label;
  // 1: reliability data is written.
  uint8_t reliabilityRequested = 1;
  // The multiple of the file data that the reliability data may take; checked to be finite and
  // within kMaximumReliabilityFactor when read.
  double reliabilityFactor = 0.0;
  // 1: a track's remaining blocks are filled when a file uses an access mode.
  uint8_t trackFillMode = 0;
  // Nonzero: every protected file gets a digest.
  uint8_t allFilesDigest = 0;
  const uint8_t* revocationBlock = nullptr;
  uint32_t revocationLength = 0;
  // Handed to the revocation block structure, not written.
  uint32_t revocationReserved = 0;
  CPasswordString password1;
  CPasswordString password2;
  // The host's further key contribution, which files in access mode 1 need.
  CContributionSecret furtherContribution;
  // The host's words; the second and third receive the reliability ratio.
  uint32_t* hostResultRecord = nullptr;
};

}  // namespace udf
