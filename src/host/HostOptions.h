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

  std::string sourceFolder;
  std::string imagePath;
  uint32_t revisionIndex = kRevision201;
  uint32_t partitionType = 0;
  uint32_t specialMode = 0;
  const MediumProfile* medium = &DefaultMedium();
  // Unset: the source folder's name.
  std::optional<std::string> volumeId;
  bool isoBridge = false;
  // The image exists: the folder is added to it as a new session.
  bool addSession = false;
  bool dump = false;
  bool quiet = false;
  TechnologyOptions technology;
};
