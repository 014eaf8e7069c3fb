#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "vexaerr/CVexaErrorList.h"

// What a host shows of an error: where it was raised, its code and its first two lines.
struct ErrorEntry {
  std::wstring file;
  int32_t line;
  int32_t code;
  std::wstring text;
  std::wstring detail;
};

inline std::wstring DescriptionLine(const IVexaError& error, uint32_t line) {
  wchar_t buffer[512] = {};
  error.GetDescriptionLine(line, buffer, 512);
  return buffer;
}

inline std::vector<ErrorEntry> ErrorEntries(const CVexaErrorList& list) {
  std::vector<ErrorEntry> entries;
  uint64_t position = 0;
  list.GetHeadPosition(&position);
  while (const CErrorClone* entry = list.GetNextPosition(&position)) {
    entries.push_back({entry->GetErrorFile(), entry->GetLine(), entry->GetError(),
                       DescriptionLine(*entry, 0), DescriptionLine(*entry, 1)});
  }
  return entries;
}
