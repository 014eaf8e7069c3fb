#include "udf/settings/TrackFillDriveQuirk.h"

#include <cstring>
#include <optional>
#include <string>

#include "udf/settings/WildcardMatch.h"
#include "udfgen/IRecorder.h"

namespace udf {

namespace {

constexpr uint32_t kProductText = 1;
constexpr uint32_t kRevisionText = 21;
constexpr uint32_t kVendorText = 35;
constexpr uint32_t kTextBytes = 256;
constexpr uint32_t kCurrentProfile = 1;
constexpr uint32_t kDvdPlusRwProfile = 26;
constexpr uint32_t kDiscStatusOther = 3;

std::optional<std::string> InfoText(IRecorder* recorder, uint32_t id) {
  char text[kTextBytes] = {};
  if (recorder->GetInfoText(id, text, kTextBytes) != 0) return std::nullopt;
  text[kTextBytes - 1] = 0;
  return std::string(text);
}

bool BeginsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

bool HasTrackFillDriveQuirk(IRecorder* recorder) {
  if (!recorder) return false;
  const std::optional<std::string> product = InfoText(recorder, kProductText);
  const std::optional<std::string> vendor = InfoText(recorder, kVendorText);
  const std::optional<std::string> revision = InfoText(recorder, kRevisionText);
  if (!product || !vendor || !revision) return false;
  if (!BeginsWith(*vendor, "HL-DT-ST") || !MatchesWildcard(product->c_str(), "*GSA-H55*") ||
      !BeginsWith(*revision, "1.00"))
    return false;
  uint32_t profile = 0;
  if (recorder->GetProfile(&profile, kCurrentProfile) != 0 || profile != kDvdPlusRwProfile)
    return false;
  uint32_t status = 0;
  return recorder->GetDiscStatus(&status, 0) == 0 && status != kDiscStatusOther;
}

}  // namespace udf
