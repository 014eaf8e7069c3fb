/*
 * Reorders a folder's linked file list so that recognised VIDEO_TS files come first, sorted by a
 * number computed from their names. The list is split into ranked files and others, joined again,
 * then relinked and renumbered from 0. Only links and indexes change; the file items stay where
 * they are.
 */
#include "host/DvdVideoFileOrder.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

namespace {

std::wstring UpperCased(std::wstring_view text) {
  std::wstring upper(text);
  for (wchar_t& character : upper) character = static_cast<wchar_t>(std::towupper(character));
  return upper;
}

bool IsDigit(wchar_t character) { return character >= L'0' && character <= L'9'; }

// Where a file of the VIDEO_TS folder goes in play order; nullopt for any other file.
std::optional<int> PlayOrderOf(std::wstring_view relativePath) {
  const std::wstring path = UpperCased(relativePath);
  constexpr std::wstring_view kFolder = L"VIDEO_TS/";
  // Every accepted name has exactly 12 characters, so the fixed indexes and substr(8) below stay
  // in range.
  if (path.size() != kFolder.size() + 12 || path.compare(0, kFolder.size(), kFolder) != 0)
    return std::nullopt;
  const std::wstring name = path.substr(kFolder.size());
  if (name == L"VIDEO_TS.IFO") return 0;
  if (name == L"VIDEO_TS.VOB") return 1;
  if (name == L"VIDEO_TS.BUP") return 2;
  if (name.compare(0, 4, L"VTS_") != 0 || !IsDigit(name[4]) || !IsDigit(name[5]) ||
      name[6] != L'_' || !IsDigit(name[7]))
    return std::nullopt;
  const int titleSet = (name[4] - L'0') * 10 + (name[5] - L'0');
  const int part = name[7] - L'0';
  const std::wstring_view extension = std::wstring_view(name).substr(8);
  int rank;
  if (extension == L".IFO" && part == 0) {
    rank = 0;
  } else if (extension == L".VOB") {
    // VOB parts 0 to 9 take ranks 1 to 10, between the IFO at 0 and the BUP at 11.
    rank = 1 + part;
  } else if (extension == L".BUP" && part == 0) {
    rank = 11;
  } else {
    return std::nullopt;
  }
  // Ranks stay below 16, so title sets never overlap: VTS_01_1.VOB gives 16 + 16 + 2 = 34,
  // VTS_02_0.IFO gives 48. The leading 16 keeps even set 00 behind the VIDEO_TS.* files at 0 to 2.
  return 16 + titleSet * 16 + rank;
}

}  // namespace

void PutDvdVideoFilesInPlayOrder(FolderContents& contents) {
  struct Ranked {
    int order;
    CHostFileItem* file;
  };
  std::vector<Ranked> dvdFiles;
  std::vector<CHostFileItem*> others;
  for (CHostFileItem* file = contents.firstFile; file;
       file = const_cast<CHostFileItem*>(file->NextFile())) {
    if (std::optional<int> order = PlayOrderOf(file->RelativePath())) {
      dvdFiles.push_back({*order, file});
    } else {
      others.push_back(file);
    }
  }
  // Names differing only in case get equal orders; the stable sort keeps them in list order.
  std::stable_sort(dvdFiles.begin(), dvdFiles.end(),
                   [](const Ranked& a, const Ranked& b) { return a.order < b.order; });
  std::vector<CHostFileItem*> list;
  list.reserve(dvdFiles.size() + others.size());
  for (const Ranked& ranked : dvdFiles) list.push_back(ranked.file);
  list.insert(list.end(), others.begin(), others.end());
  contents.firstFile = list.empty() ? nullptr : list.front();
  // Relinking waits until the walk above is done, since that walk follows the old links. The last
  // file gets a null link, which ends the list.
  for (size_t index = 0; index < list.size(); ++index) {
    list[index]->SetNext(index + 1 < list.size() ? list[index + 1] : nullptr);
    list[index]->SetDataListIndex(index);
  }
}
