#pragma once
#include <cstdint>
#include <string>

class CFileItem;
class CIsolinuxBootImagePFile;
class PFile;
struct BootSectorOverlay;
class CFileSystemItem;
class IPasswordString;
struct ISOVolumeInfo;
struct JolietVolumeInfo;
struct TechnologySettings;
struct VolumeIdRecord;

namespace KVLDRMServices {
class IPrivateKey;
class IPublicKey;
}  // namespace KVLDRMServices

// The host's compilation: its settings and its tree of items.
class ICompilation {
 public:
  virtual ~ICompilation() = default;
  // Option 13 must be nonzero for a UDF image, 8 for an ISO 9660 one.
  virtual int QueryOption(uint32_t option) = 0;
  virtual void SetPartitionStart(uint32_t block) = 0;
  // 1 rejects the layout, 2 asks for a new one, anything else accepts it.
  virtual int CheckLayoutSize(uint64_t blocks) = 0;
  // Called when the host sets a generator option.
  virtual void OptionChanged(uint32_t option) = 0;

  // The UDF settings in the host's codes. Revision: 0 1.02, 1 1.50, 2 2.01, 3 2.00, 4 2.50,
  // 5 2.60. Partition type: 0 physical, 1 virtual, 2 sparable. Special mode: 0 none, 1 DVDVideo,
  // 2 DVDPlusVR, 3 DVDMinusVR, 4 BD_VIDEO, 6 BD_VIDEO_BDR_LOW, 7 HDDVDVideoVR.
  virtual uint32_t GetRevisionIndex() = 0;
  virtual uint32_t GetPartitionType() = 0;
  virtual uint32_t GetSpecialMode() = 0;
  // 0 begins a multisession disc, 1 continues one, 2 writes a single session.
  virtual uint32_t GetMultiSessionMode() = 0;
  // The record arrives with no name and start sector -1.
  virtual void GetVolumeId(VolumeIdRecord* volumeId) = 0;
  virtual int AllowsUnicodeLabels() = 0;
  virtual uint32_t GetMediaMask() = 0;
  virtual CFileSystemItem* GetRootItem() = 0;
  // The first items of the host's two data lists; each chains on through CFileItem::GetNext.
  virtual CFileItem* GetDataItemListA() = 0;
  virtual CFileItem* GetDataItemListB() = 0;
  // The "MS Info File" and the "VMS Rollback File", or null.
  virtual CFileItem* GetMSInfoFile() = 0;
  virtual CFileItem* GetVMSRollbackFile() = 0;
  // Read when a multisession disc is continued.
  virtual int32_t GetPhysicalPartitionStart() = 0;
  virtual int WantsISOBridge() = 0;
  virtual uint32_t GetNextWritableAddress() = 0;

  // The Kelvane technology's settings, asked only when it is enabled.
  virtual bool IsTechnologyEnabled() = 0;
  // The record arrives zeroed.
  virtual void GetTechnologySettings(TechnologySettings* settings) = 0;
  // The signing keys (not handed over: the compilation keeps them) and the label of the
  // signature; false when the keys cannot be had.
  virtual bool GetKeys(KVLDRMServices::IPrivateKey** privateKey,
                       KVLDRMServices::IPublicKey** publicKey, std::wstring* label) = 0;
  virtual void GetPassword1(IPasswordString* password) = 0;
  virtual void GetPassword2(IPasswordString* password) = 0;
  // 32-bit words of the host's: the second and third receive the reliability ratio; or null.
  virtual uint32_t* GetResultRecord() = 0;

  // The ISO 9660 writer's settings. A compilation that makes no ISO 9660 image keeps the defaults.
  virtual uint32_t GetPlaceholderCount() { return 0; }
  // The records arrive zeroed, the four dates of the first unset (month -1).
  virtual void FillISOVolumeInfo(ISOVolumeInfo*) {}
  virtual void FillJolietVolumeInfo(JolietVolumeInfo*) {}
  virtual int WantsRockRidge() { return 0; }
  // Nonzero: CD-ROM XA attributes and Mode 2 Form 1 sectors.
  virtual int WantsXA() { return 0; }
  // Nonzero: file identifiers end in ";" and their version.
  virtual int WantsVersionSuffix() { return 1; }
  // Nonzero: the image's first sector counts into the volume space size.
  virtual int CountsFirstSector() { return 0; }
  // The El Torito catalogue template (2048 bytes), or null for an image that does not boot.
  virtual const uint8_t* GetBootCatalogueTemplate() { return nullptr; }
  // With a catalogue template: the boot file (the compilation keeps it), the label that a
  // hard-disk image's loader shows instead of its banner, and bytes laid over that loader's
  // record; each may be null.
  virtual PFile* GetBootImageFile() { return nullptr; }
  virtual const char* GetBootLabel() { return nullptr; }
  virtual const BootSectorOverlay* GetBootSectorOverlay() { return nullptr; }
  // The boot file again when its boot information table is to be written, else null.
  virtual CIsolinuxBootImagePFile* GetIsolinuxBootFile() { return nullptr; }
  // With a catalogue template: the folder whose ISO 9660 and Joliet directories list the
  // catalogue, and the item that names it there (names, times, Rock Ridge attributes; its data
  // size is 2048). The writer places the item at the catalogue's sector; it belongs to no data
  // list and to no folder's children, so only the ISO side lists it. Both null: unlisted.
  virtual CFileSystemItem* GetBootCatalogueFolder() { return nullptr; }
  virtual CFileItem* GetBootCatalogueItem() { return nullptr; }
  // Without a catalogue template: the bytes of a plain boot record sector, or null.
  virtual const uint8_t* GetBootRecordData(uint32_t* length) {
    if (length) *length = 0;
    return nullptr;
  }

  // The 16-byte secret that keys the files in access mode 1 together with the revocation block,
  // asked only when the technology is enabled; false when the host has none, and then such files
  // are refused. The generator wipes its copy when done.
  virtual bool GetFurtherKeyContribution(uint8_t* /*secret*/) { return false; }
};
