#pragma once
#include <filesystem>
#include <string>

#include "support/IsoFolderCompilation.h"

// How a reader spells the names of an image: from the Rock Ridge names, the Joliet names (as
// UTF-8, or as isoinfo prints them: every unit above U+00FF a "_"), the ISO 9660 names as
// recorded, or lower case as the kernel shows them; with or without the ";1" of files.
// The kernel joins a name's NM pieces only while they stay below 254 bytes, so it shows a longer
// Rock Ridge name as its first piece of 250 bytes (kRockRidgeKernel).
// 7-Zip follows no continuation area: it takes a Rock Ridge name only when the name's first NM
// entry lies in the record itself, else the Joliet or the ISO 9660 name (kRockRidgeOrJoliet,
// kRockRidgeOrIso); with XA entries the records have 14 bytes less room.
enum class IsoSpelling {
  kRockRidge,
  kRockRidgeKernel,
  kRockRidgeOrJoliet,
  kRockRidgeOrIso,
  kJoliet,
  kJolietIsoinfo,
  kIso,
  kIsoLower
};

std::string SpellName(IsoFolderItem& item, IsoSpelling spelling, bool withVersion, bool xa = false);

// A copy of the compilation's tree under the names a reader spells, with the source's times, so
// that its listing or a diff against an extraction compares like with like.
void MaterializeSpelled(IsoFolderItem& root, const std::filesystem::path& target, IsoSpelling spelling,
                        bool withVersion, bool xa = false);
