#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "vexaerr/CVexaError.h"

namespace udf {

// Tells the user, one line per feature, what the technology put on the disc. Not an error: it
// goes to the host's list so that the host shows it with the other messages of the run.
class CKVLFeatureReport : public CVexaError {
 public:
  // A ratio of 0 or less means no reliability data; label may be null.
  CKVLFeatureReport(uint8_t anyDigestFlag, uint8_t anyPasswordFlag, int accessLevel, double ratio,
                    uint8_t signing, const wchar_t* label);

  const wchar_t* GetSource() const override { return L"UDF2"; }
  bool Fatal() const override { return false; }
  VexaErrorID GetErrorIcon() const override { return kVexaIconApplication; }
  uint32_t GetDescriptionLineCount() const override {
    return static_cast<uint32_t>(m_codes.size());
  }
  uint32_t GetDescriptionLine(uint32_t line, wchar_t* buffer, uint32_t length) const override;
  uint32_t GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer,
                              uint32_t length) const override;
  uint32_t GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer, uint32_t length,
                              bool translated) const override;

  const std::vector<int>& GetFeatureCodes() const { return m_codes; }
  // The library text number that names the reliability level of the ratio.
  static int ReliabilityLevelText(double ratio);

 private:
  std::wstring Line(int code) const;

  std::vector<int> m_codes;
  int m_accessLevel;
  double m_ratio;
  // Copied: the host's label may go before the report does.
  std::wstring m_label;
  bool m_hasLabel;
};

}  // namespace udf
