#include "udf/settings/ReadTechnologySettings.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>

#include "portable/CTextError.h"
#include "udf/settings/CKVLKeyCreationError.h"
#include "udf/settings/TrackFillDriveQuirk.h"
#include "udf/model/udf_exception.h"
#include "udfgen/ICompilation.h"
#include "udfgen/TechnologySettings.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

constexpr int32_t kInternalError = -2;
constexpr uint32_t kErrorIconResource = 32513;

bool IsValidReliabilityFactor(double factor) {
  return std::isfinite(factor) && factor >= 0.0 && factor <= kMaximumReliabilityFactor;
}

[[noreturn]] void RefuseReliabilityFactor(double factor) {
  wchar_t text[160];
  std::swprintf(text, std::size(text),
                L"The reliability factor %g of the compilation is not a number from 0 to %.0f.",
                factor, kMaximumReliabilityFactor);
  ERRAdd(CTextError(text, L"ReadTechnologySettings", __LINE__, 0, nullptr, 1, kErrorIconResource));
  throw udf_exception(kInternalError);
}

void ReadReliability(CKVLOptions& options, ICompilation* compilation) {
  TechnologySettings settings;
  compilation->GetTechnologySettings(&settings);
  options.reliabilityRequested = settings.reliabilityRequested;
  options.reliabilityFactor = 0.0;
  if (settings.hasReliabilityFactor == 0) return;
  if (!IsValidReliabilityFactor(settings.reliabilityFactor))
    RefuseReliabilityFactor(settings.reliabilityFactor);
  options.reliabilityFactor = settings.reliabilityFactor;
}

void ReadKeys(CKVLOptions& options, ICompilation* compilation) {
  std::wstring label;
  if (!compilation->GetKeys(&options.privateKey, &options.publicKey, &label)) {
    ERRAdd(CKVLKeyCreationError());
    throw udf_exception(kInternalError);
  }
  options.label.SetText(label.c_str());
}

void ReadFurtherContribution(CKVLOptions& options, ICompilation* compilation) {
  uint8_t secret[CContributionSecret::kSize] = {};
  const bool present = compilation->GetFurtherKeyContribution(secret);
  options.furtherContribution.Assign(present ? secret : nullptr);
  explicit_bzero(secret, sizeof secret);
}

}  // namespace

void ReadTechnologySettings(CKVLOptions& options, ICompilation* compilation, IRecorder* recorder,
                            const RevocationBlockSetting& revocation) {
  if (!compilation || !compilation->IsTechnologyEnabled()) return;
  ReadReliability(options, compilation);
  ReadKeys(options, compilation);
  compilation->GetPassword2(&options.password2);
  compilation->GetPassword1(&options.password1);
  ReadFurtherContribution(options, compilation);
  options.trackFillMode =
      options.reliabilityRequested != 0 && HasTrackFillDriveQuirk(recorder) ? 1 : 0;
  options.hostResultRecord = compilation->GetResultRecord();
  options.revocationBlock = revocation.bytes;
  options.revocationLength = revocation.length;
  options.revocationReserved = revocation.reserved;
}

}  // namespace udf
