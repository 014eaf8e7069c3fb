#pragma once
#include <cstdint>
#include <vector>

#include "vexaerr/CVexaErrorList.h"

// The raising lines of a list's entries, in list order: tests tell their errors apart by line.
inline std::vector<int32_t> ErrorLines(const CVexaErrorList& list) {
  std::vector<int32_t> lines;
  uint64_t position = 0;
  list.GetHeadPosition(&position);
  while (const CErrorClone* entry = list.GetNextPosition(&position)) lines.push_back(entry->GetLine());
  return lines;
}
