#include "host/ErrorListText.h"

#include <array>

#include "platform/PathEncoding.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

constexpr uint32_t kShortForm = 0;
constexpr uint32_t kDetailedForm = 1;

std::vector<std::wstring> DescriptionLines(const IVexaError& error, uint32_t detail) {
  std::vector<std::wstring> lines;
  std::array<wchar_t, 4096> buffer{};
  for (uint32_t line = 0; line < error.GetDescriptionLineCount(); ++line) {
    buffer[0] = 0;
    const uint32_t length = error.GetDescriptionLine(line, detail, buffer.data(), buffer.size());
    lines.emplace_back(buffer.data(), std::min<size_t>(length, buffer.size() - 1));
  }
  return lines;
}

// A report keeps its lines as they are; only the empty lines at its end go.
std::string ReportText(const IVexaError& error) {
  std::vector<std::wstring> lines = DescriptionLines(error, kDetailedForm);
  while (!lines.empty() && lines.back().find_first_not_of(L" ") == std::wstring::npos) lines.pop_back();
  std::string text;
  for (const std::wstring& line : lines) text += ToUtf8(line) + "\n";
  return text;
}

// The generator's "Internal error" that a failed step adds on top of the entry saying why it
// failed; on its own it is all there is to say, beside a reason it only repeats that there was one.
bool IsStepFailure(const IVexaError& error) {
  constexpr int32_t kInternalError = -2;
  return std::wstring_view(error.GetSource()) == L"TESKER" && error.GetError() == kInternalError;
}

// The technology's only report; its failures are fatal entries of the same source.
bool IsFeatureReport(const IVexaError& error) { return std::wstring_view(error.GetSource()) == L"UDF2"; }

}  // namespace

std::string ToUtf8(std::wstring_view text) {
  std::string converted;
  for (wchar_t character : text) {
    converted += platform::PathToUtf8(std::wstring_view(&character, 1)).value_or("?");
  }
  return converted;
}

std::string DescribeFailure(const IVexaError& error) {
  std::string text;
  for (const std::wstring& line : DescriptionLines(error, kShortForm)) {
    const size_t end = line.find_last_not_of(L" \n");
    if (end == std::wstring::npos) continue;
    text += (text.empty() ? "" : ": ") + ToUtf8(std::wstring_view(line).substr(0, end + 1));
  }
  if (!text.empty()) return text;
  return ToUtf8(error.GetSource()) + " error " + std::to_string(error.GetError()) + " (" +
         ToUtf8(error.GetErrorFile()) + ", line " + std::to_string(error.GetLine()) + ")";
}

ErrorListText ReadErrorList(const CVexaErrorList& list) {
  ErrorListText text;
  std::vector<std::string> stepFailures;
  uint64_t position = 0;
  list.GetHeadPosition(&position);
  while (position != 0) {
    const CErrorClone* entry = list.GetNextPosition(&position);
    if (!entry) break;
    if (!entry->Fatal() && IsFeatureReport(*entry)) {
      for (const std::wstring& line : DescriptionLines(*entry, kShortForm)) {
        if (line.find_first_not_of(L" ") != std::wstring::npos) text.features.push_back(ToUtf8(line));
      }
    } else if (!entry->Fatal()) {
      text.reports.push_back(ReportText(*entry));
    } else if (IsStepFailure(*entry)) {
      stepFailures.push_back(DescribeFailure(*entry));
    } else {
      text.failures.push_back(DescribeFailure(*entry));
    }
  }
  if (text.failures.empty()) text.failures = std::move(stepFailures);
  return text;
}
