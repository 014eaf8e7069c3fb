#include "kelvane/CKVLFeatureReport.h"

#include <cwchar>

#include "kelvane/FillTextPlaceholders.h"
#include "udf/model/GetErrorLibraryText.h"
#include "vexaerr/ErrorTexts.h"

namespace udf {

namespace {

constexpr int kTechnologyLine = -1;
constexpr int kDigestLine = -2;
constexpr int kPasswordLine = -3;
constexpr int kReliabilityLine = -4;
constexpr int kSigningLine = -5;
constexpr int kAccessLine = -6;

std::wstring RatioText(double ratio) {
  wchar_t text[50];
  std::swprintf(text, 50, L"%.2fx", ratio);
  return text;
}

}  // namespace

CKVLFeatureReport::CKVLFeatureReport(uint8_t anyDigestFlag, uint8_t anyPasswordFlag,
                                     int accessLevel, double ratio, uint8_t signing,
                                     const wchar_t* label)
    : CVexaError(L"KVLFeatureReport", 14, 0),
      m_accessLevel(accessLevel),
      m_ratio(ratio),
      m_label(label ? label : L""),
      m_hasLabel(label != nullptr && *label != 0) {
  m_codes.push_back(kTechnologyLine);
  if (anyPasswordFlag) m_codes.push_back(kPasswordLine);
  if (anyDigestFlag) m_codes.push_back(kDigestLine);
  if (ratio > 0.0) m_codes.push_back(kReliabilityLine);
  if (signing) m_codes.push_back(kSigningLine);
  if (accessLevel != 0) m_codes.push_back(kAccessLine);
}

int CKVLFeatureReport::ReliabilityLevelText(double ratio) {
  if (ratio >= 7.0) return -103;
  if (ratio >= 3.5) return -102;
  if (ratio >= 1.5) return -101;
  return -100;
}

std::wstring CKVLFeatureReport::Line(int code) const {
  const std::wstring format = GetErrorLibraryText(GetSource(), code);
  switch (code) {
    case kReliabilityLine:
      return FillTextPlaceholders(
          format, {GetErrorLibraryText(GetSource(), ReliabilityLevelText(m_ratio)), RatioText(m_ratio)});
    case kSigningLine:
      return m_hasLabel ? FillTextPlaceholders(format + L" (%ls)", {m_label})
                        : FillTextPlaceholders(format, {L""});
    case kAccessLine:
      return FillTextPlaceholders(format, {L""});
    default:
      return FillTextPlaceholders(format, {});
  }
}

uint32_t CKVLFeatureReport::GetDescriptionLine(uint32_t line, wchar_t* buffer,
                                               uint32_t length) const {
  if (!buffer || length == 0) return 0;
  buffer[0] = 0;
  if (line >= m_codes.size()) return 0;
  return CopyTextCut(Line(m_codes[line]).c_str(), buffer, length);
}

uint32_t CKVLFeatureReport::GetDescriptionLine(uint32_t line, uint32_t, wchar_t* buffer,
                                               uint32_t length) const {
  return GetDescriptionLine(line, buffer, length);
}

uint32_t CKVLFeatureReport::GetDescriptionLine(uint32_t line, uint32_t, wchar_t* buffer,
                                               uint32_t length, bool) const {
  return GetDescriptionLine(line, buffer, length);
}

}  // namespace udf
