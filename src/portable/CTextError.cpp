/*
 * Turns a free text into an error entry with one description line for each line of the text. The
 * constructor splits the text and maps the icon once, and the accessors then only copy or return
 * what is stored.
 */
#include "portable/CTextError.h"

#include <algorithm>
#include <string_view>


namespace {

// Null gives no lines, an empty text gives one empty line, and "a\n" gives two, the second one
// empty.
CDynArray<std::wstring> SplitAtLineFeeds(const wchar_t* text) {
  CDynArray<std::wstring> lines;
  if (!text) return lines;
  std::wstring_view rest(text);
  for (;;) {
    size_t end = rest.find(L'\n');
    lines.Add(std::wstring(rest.substr(0, end)));
    if (end == std::wstring_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

CTextError::CTextError(const wchar_t* text, const wchar_t* sourceFile, int32_t line, uint32_t hide,
                       const wchar_t* threadName, uint32_t fatal, uint32_t iconResourceId)
    : CVexaError(sourceFile, line, 0),
      m_lines(SplitAtLineFeeds(text)),
      m_hide(hide),
      m_fatal(fatal),
      m_icon(MapIconResourceToErrorIcon(iconResourceId)) {
  if (threadName) m_threadName = threadName;
}

uint32_t CTextError::GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer,
                                        uint32_t length) const {
  if (!buffer || length == 0) return 0;
  buffer[0] = 0;
  // A hidden text answers an empty string at detail 0, while GetDescriptionLineCount still counts
  // its lines.
  if ((detail == 0 && m_hide) || line >= m_lines.GetSize()) return 0;
  const std::wstring& text = m_lines[line];
  // Leaves room for the terminator: a buffer of 4 takes "abc" from "abcdef" and the answer is 3.
  size_t copied = std::min<size_t>(text.size(), length - 1);
  text.copy(buffer, copied);
  buffer[copied] = 0;
  return static_cast<uint32_t>(copied);
}

uint32_t CTextError::GetDescriptionLine(uint32_t line, wchar_t* buffer, uint32_t length) const {
  return GetDescriptionLine(line, 0, buffer, length);
}

const wchar_t* CTextError::GetThreadName() const {
  return m_threadName ? m_threadName->c_str() : CVexaError::GetThreadName();
}

VexaErrorID MapIconResourceToErrorIcon(uint32_t iconResourceId) {
  struct IconEntry {
    uint32_t resourceId;
    uint32_t icon;
  };
  static constexpr IconEntry kIcons[] = {{32516, 1}, {32513, 2}, {32515, 3}, {32514, 4}, {262, 5},
                                         {30, 6},    {265, 7},   {257, 8},   {0, 0}};
  // Id 0 is listed and maps to icon 0; only ids outside the table get 9.
  for (const IconEntry& entry : kIcons) {
    if (entry.resourceId == iconResourceId) return static_cast<VexaErrorID>(entry.icon);
  }
  return static_cast<VexaErrorID>(9);
}
