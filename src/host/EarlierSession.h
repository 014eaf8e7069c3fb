#pragma once
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

// A file or folder of the last session recorded in an image: what the next session needs to refer
// to it instead of writing it again.
struct RecordedNode {
  std::wstring name;
  bool folder = false;
  // The absolute sector of its file entry, and the entry's bytes as recorded (the fixed part, the
  // extended attributes and the allocation descriptors).
  uint32_t entrySector = 0;
  std::vector<uint8_t> entry;
  uint64_t size = 0;
  time_t modified = 0;
  // The recorded extents of its data: absolute sector and length in bytes.
  std::vector<std::pair<uint64_t, uint64_t>> extents;
  std::vector<RecordedNode> children;
};

// The last session of an image that this program made: read from the image's own UDF structures
// (the last anchor, the volume descriptors, the file set and the directories below it).
struct EarlierSession {
  // Where the next session may begin: the image's end, in sectors.
  uint64_t endSector = 0;
  uint32_t partitionStart = 0;
  // The UDF revision the session was recorded in, as the domain identifier gives it (0x0201).
  uint16_t revision = 0;
  // The logical volume's identifier.
  std::wstring volumeId;
  RecordedNode root;
  // Empty when the session was read.
  std::string problem;
};

EarlierSession ReadEarlierSession(const std::string& imagePath);
