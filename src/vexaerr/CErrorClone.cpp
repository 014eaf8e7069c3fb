/*
 * Copies an error into values and strings of its own, so that the clone can outlive the original.
 * The constructor asks for every description line twice, without and with detail, and later
 * requests are answered from those stored texts alone.
 */
#include "vexaerr/CErrorClone.h"

#include <algorithm>

#include "vexaerr/ErrorTexts.h"

namespace {

// Longer description lines are cut; no error of this system writes more.
constexpr uint32_t kLineCapacity = 4096;

std::wstring TextOf(const wchar_t* text) { return text ? text : L""; }

std::wstring DescriptionLine(const IVexaError& error, uint32_t line, uint32_t detail) {
  std::wstring buffer(kLineCapacity, L'\0');
  uint32_t length = error.GetDescriptionLine(line, detail, buffer.data(), kLineCapacity);
  // The cap keeps the terminator's place out of the text: a reported length of 4096 or more
  // becomes 4095.
  buffer.resize(std::min(length, kLineCapacity - 1));
  // A list can hold many clones, each line of which would otherwise keep the whole capacity.
  buffer.shrink_to_fit();
  return buffer;
}

}  // namespace

// Text getters may answer null; TextOf turns that into an empty string, since a std::wstring
// cannot be built from a null pointer.
CErrorClone::CErrorClone(const IVexaError& original)
    : m_serial(original.GetSerial()),
      m_source(TextOf(original.GetSource())),
      m_extraText(TextOf(original.GetExtraText())),
      m_extraCode(original.GetExtraCode()),
      m_fatal(original.Fatal()),
      m_icon(original.GetErrorIcon()),
      m_time(original.GetTime()),
      m_code(original.GetError()),
      m_file(TextOf(original.GetErrorFile())),
      m_line(original.GetLine()),
      m_translate(original.IsMessageTranslationEnabled()),
      m_threadName(TextOf(original.GetThreadName())),
      m_rolledBack(original.GetRolledBack()) {
  const uint32_t lines = original.GetDescriptionLineCount();
  // Both lists grow together, so one index is valid in either and the size of the short one serves
  // as the line count.
  for (uint32_t line = 0; line < lines; ++line) {
    m_shortLines.push_back(DescriptionLine(original, line, 0));
    m_detailedLines.push_back(DescriptionLine(original, line, 1));
  }
}

uint32_t CErrorClone::GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer,
                                         uint32_t length) const {
  const std::vector<std::wstring>& lines = detail ? m_detailedLines : m_shortLines;
  // A line past the end is answered like an empty text, through the same copy routine.
  if (line >= lines.size()) return CopyTextCut(L"", buffer, length);
  return CopyTextCut(lines[line].c_str(), buffer, length);
}

// The flag has no effect here, because the wording was fixed when the clone was made.
uint32_t CErrorClone::GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer,
                                         uint32_t length, bool) const {
  return GetDescriptionLine(line, detail, buffer, length);
}

uint32_t CErrorClone::GetDescriptionLine(uint32_t line, wchar_t* buffer, uint32_t length) const {
  return GetDescriptionLine(line, 0, buffer, length);
}

uint32_t CErrorClone::GetDescriptionLineCount() const {
  return static_cast<uint32_t>(m_shortLines.size());
}
