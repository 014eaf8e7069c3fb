/*
 * Keeps the media in one constant table and answers with views, references or pointers into it,
 * which stay valid for the whole run and are never freed by the caller.
 */
#include "host/MediumProfile.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "vexaerr/DiscMediaType.h"

namespace {

constexpr uint32_t kEmpty = 0;
// Being rewritable does not imply this status: the dvd-rw and cd-rw rows report kEmpty.
constexpr uint32_t kRandomlyWritable = 3;

// Capacities of the common single-session blanks, in 2048-byte blocks.
constexpr std::array kProfiles{
    MediumProfile{"dvd+r", kMediumDvdPlusR, 2295104, 0x1B, kEmpty, "DVD+R, 4.7 GB"},
    MediumProfile{"dvd-r", kMediumDvdR, 2298496, 0x11, kEmpty, "DVD-R, 4.7 GB"},
    MediumProfile{"dvd-rw", kMediumDvdRw, 2298496, 0x14, kEmpty, "DVD-RW, 4.7 GB"},
    MediumProfile{"dvd+rw", kMediumDvdPlusRw, 2295104, 0x1A, kRandomlyWritable, "DVD+RW, 4.7 GB"},
    MediumProfile{"dvd-ram", kMediumDvdRam, 2236704, 0x12, kRandomlyWritable, "DVD-RAM, 4.7 GB"},
    MediumProfile{"dvd+r-dl", kMediumDvdPlusRDl, 4173824, 0x2B, kEmpty, "DVD+R DL, 8.5 GB"},
    MediumProfile{"cd-r", kMediumCdR, 359849, 0x09, kEmpty, "CD-R, 80 minutes, 700 MB"},
    MediumProfile{"cd-rw", kMediumCdRw, 359849, 0x0A, kEmpty, "CD-RW, 80 minutes, 700 MB"},
    MediumProfile{"bd-r", kMediumBdR, 12219392, 0x41, kEmpty, "BD-R, 25 GB"},
    MediumProfile{"bd-r-pow", kMediumBdR, 12219392, 0x41, kEmpty, "BD-R, 25 GB, in a drive with pseudo-overwrite",
                  true},
    MediumProfile{"bd-re", kMediumBdRe, 12219392, 0x43, kRandomlyWritable, "BD-RE, 25 GB"},
    // A pressed disc's mask: an image file is read, never written again in place.
    MediumProfile{"file", kMediumDvdRom, 0, 0x10, kEmpty, "an image file as large as its content"},
};

// Names of different length are never equal, so "dvd+r" does not find "dvd+rw". The casts are
// needed because tolower is undefined for negative char values.
bool SameNameIgnoringCase(std::string_view first, std::string_view second) {
  return std::ranges::equal(first, second, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

std::span<const MediumProfile> MediumProfiles() { return kProfiles; }

// The default is whichever row stands first, so reordering the table changes it.
const MediumProfile& DefaultMedium() { return kProfiles.front(); }

const MediumProfile* FindMedium(std::string_view name) {
  for (const MediumProfile& profile : kProfiles) {
    // The first match wins, so names must stay unique. The name is also what separates bd-r from
    // bd-r-pow, whose type mask, capacity and profile are equal.
    if (SameNameIgnoringCase(profile.name, name)) return &profile;
  }
  return nullptr;
}
