#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "host/MediumProfile.h"
#include "host/TechnologyOptions.h"

// What the command line asks for, in the host codes that the compilation answers.
struct HostOptions {
  // Host codes: revision 0 1.02, 1 1.50, 2 2.01, 3 2.00, 4 2.50, 5 2.60; partition type 0
  // physical, 1 virtual, 2 sparable; special mode 0 none, 1 DVDVideo, 2 DVDPlusVR, 3 DVDMinusVR,
  // 4 BD_VIDEO, 6 BD_VIDEO_BDR_LOW, 7 HDDVDVideoVR.
  static constexpr uint32_t kRevision201 = 2;
  static constexpr uint32_t kBdrLowMode = 6;

  std::string sourceFolder;
  std::string imagePath;
  uint32_t revisionIndex = kRevision201;
  uint32_t partitionType = 0;
  uint32_t specialMode = 0;
  const MediumProfile* medium = &DefaultMedium();
  // Unset: the source folder's name.
  std::optional<std::string> volumeId;
  bool isoBridge = false;
  // Rock Ridge on the bridge's ISO 9660 side; owners and setuid/setgid bits only when kept.
  bool rockRidge = false;
  bool keepOwnership = false;
  // A bootable ISO 9660 side: the boot file (empty: none), how the BIOS shows it, how many
  // 512-byte sectors a no-emulation loader gets (unset: the whole file) and whether its boot
  // information table is written.
  enum class BootEmulation { kNone, kFloppy, kHardDisk };
  std::string bootImage;
  BootEmulation bootEmulation = BootEmulation::kNone;
  std::optional<uint32_t> bootLoadSize;
  bool bootInfoTable = false;
  // Where the ISO 9660 side lists the boot catalogue, a path inside the image (empty: unlisted).
  std::string bootCatalog;
  // The image exists: the folder is added to it as a new session.
  bool addSession = false;
  bool dump = false;
  bool quiet = false;

  // The sessions go into tracks that the drive reserves on the medium, whose record the image
  // keeps beside it.
  bool LaysOutTracks() const { return specialMode == kBdrLowMode || medium->pseudoOverwrite; }
  TechnologyOptions technology;
};
