#pragma once
#include <cstdint>

class CFileSystemNameBuffer;

// The supplementary volume's settings that the compilation fills. The texts are name buffers of
// big-endian UTF-16 bytes the compilation keeps; null for an empty text.
struct JolietVolumeInfo {
  uint32_t wantsJoliet;
  // An ISO 9660:1999 enhanced volume descriptor.
  uint32_t wantsEnhanced;
  CFileSystemNameBuffer* volumeIdentifier;
  CFileSystemNameBuffer* systemIdentifier;
  CFileSystemNameBuffer* volumeSetIdentifier;
  CFileSystemNameBuffer* publisherIdentifier;
  CFileSystemNameBuffer* dataPreparerIdentifier;
  CFileSystemNameBuffer* applicationIdentifier;
  CFileSystemNameBuffer* copyrightFile;
  CFileSystemNameBuffer* abstractFile;
  CFileSystemNameBuffer* bibliographicFile;
};
