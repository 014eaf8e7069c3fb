#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/BootCatalogueRecord.h"
#include "host/CHostNameBuffer.h"
#include "host/CSimulatedRecorder.h"
#include "host/HostBootImage.h"
#include "host/HostOptions.h"
#include "udfgen/ICompilation.h"

class CHostFileItem;
class CHostFolderItem;
struct TechnologyPasswords;

// What the compilation answers for the Kelvane technology: none of it is owned.
struct CompilationTechnology {
  const TechnologyPasswords* passwords = nullptr;
  // The further key contribution (16 bytes), or null.
  const uint8_t* accessKey = nullptr;
  // Both null for an image that is not signed.
  KVLDRMServices::IPrivateKey* privateKey = nullptr;
  KVLDRMServices::IPublicKey* publicKey = nullptr;
  std::wstring label;
};

// The compilation of one source folder: the command line's settings, the folder's items and all
// its files in one data list. It checks each layout against the simulated medium.
class CFolderCompilation : public ICompilation {
 public:
  static constexpr uint32_t kUdfImageOption = 13;
  static constexpr uint32_t kFirstSession = 0;
  static constexpr uint32_t kContinuedSession = 1;
  // Asked by the ISO 9660 writer that the bridge runs.
  static constexpr uint32_t kIsoImageOption = 8;
  static constexpr uint32_t kSingleSession = 2;
  // What CheckLayoutSize answers.
  static constexpr int kLayoutAccepted = 0;
  static constexpr int kLayoutRejected = 1;
  static constexpr int kLayoutAgain = 2;

  CFolderCompilation(const HostOptions& options, CHostFolderItem* root, CHostFileItem* firstFile,
                     const std::wstring& volumeId, CSimulatedRecorder& recorder);

  // A new session of an earlier image begins at this sector, after the earlier sessions.
  void SetSessionStart(uint32_t sector) { m_sessionStart = sector; }

  // The boot image of a bootable ISO 9660 side, or null; it outlives the compilation.
  void SetBootImage(HostBootImage* boot) { m_boot = boot; }
  // Where the ISO 9660 side lists the boot catalogue, or null; it outlives the compilation.
  void SetBootCatalogueRecord(const BootCatalogueRecord* record) { m_catalogueRecord = record; }
  // Turns the technology on; the record must live as long as the compilation.
  void SetTechnology(const CompilationTechnology* technology) { m_technology = technology; }

  // The blocks of the last layout that did not fit the medium.
  std::optional<uint64_t> RejectedBlocks() const { return m_rejectedBlocks; }

  int QueryOption(uint32_t option) override {
    return option == kUdfImageOption || (option == kIsoImageOption && m_options.isoBridge) ? 1 : 0;
  }
  void SetPartitionStart(uint32_t) override {}
  // On a real medium a layout larger than the medium is rejected; the "file" medium takes the
  // size of the first layout as its capacity and asks for the layout again, once.
  int CheckLayoutSize(uint64_t blocks) override;
  void OptionChanged(uint32_t) override {}

  uint32_t GetRevisionIndex() override { return m_options.revisionIndex; }
  uint32_t GetPartitionType() override { return m_options.partitionType; }
  uint32_t GetSpecialMode() override { return m_options.specialMode; }
  // A disc of reserved tracks is left open for further sessions.
  uint32_t GetMultiSessionMode() override {
    if (!m_options.LaysOutTracks()) return kSingleSession;
    return m_options.addSession ? kContinuedSession : kFirstSession;
  }
  void GetVolumeId(VolumeIdRecord* volumeId) override;
  int AllowsUnicodeLabels() override { return 1; }
  uint32_t GetMediaMask() override { return m_options.medium->discTypeMask; }
  CFileSystemItem* GetRootItem() override;
  CFileItem* GetDataItemListA() override;
  CFileItem* GetDataItemListB() override { return nullptr; }
  CFileItem* GetMSInfoFile() override { return nullptr; }
  CFileItem* GetVMSRollbackFile() override { return nullptr; }
  int32_t GetPhysicalPartitionStart() override { return 0; }
  int WantsISOBridge() override { return m_options.isoBridge ? 1 : 0; }
  int WantsRockRidge() override { return m_options.isoBridge && m_options.rockRidge ? 1 : 0; }
  uint32_t GetNextWritableAddress() override { return 0; }
  // The bridge's volume: the volume identifier in both name spaces, and a Joliet tree.
  void FillISOVolumeInfo(ISOVolumeInfo* info) override;
  void FillJolietVolumeInfo(JolietVolumeInfo* info) override;
  const uint8_t* GetBootCatalogueTemplate() override { return m_boot ? m_boot->GetCatalogueTemplate() : nullptr; }
  PFile* GetBootImageFile() override { return m_boot ? m_boot->GetFile() : nullptr; }
  CIsolinuxBootImagePFile* GetIsolinuxBootFile() override { return m_boot ? m_boot->GetInfoTableFile() : nullptr; }
  CFileSystemItem* GetBootCatalogueFolder() override {
    return m_boot && m_catalogueRecord ? m_catalogueRecord->Folder() : nullptr;
  }
  CFileItem* GetBootCatalogueItem() override { return m_boot && m_catalogueRecord ? m_catalogueRecord->Item() : nullptr; }

  bool IsTechnologyEnabled() override { return m_technology != nullptr; }
  // Without --reliability the record stays as it came, zeroed.
  void GetTechnologySettings(TechnologySettings* settings) override;
  // The keys were loaded and matched before the prepare; an image that is not signed has none.
  bool GetKeys(KVLDRMServices::IPrivateKey** privateKey, KVLDRMServices::IPublicKey** publicKey,
               std::wstring* label) override;
  void GetPassword1(IPasswordString* password) override;
  void GetPassword2(IPasswordString* password) override;
  bool GetFurtherKeyContribution(uint8_t* secret) override;
  uint32_t* GetResultRecord() override { return nullptr; }

 private:
  const HostOptions& m_options;
  CHostFolderItem* m_root;
  CHostFileItem* m_firstFile;
  CSimulatedRecorder& m_recorder;
  CHostNameBuffer m_volumeId;
  std::string m_isoVolumeId;
  bool m_laidOutAgain = false;
  uint32_t m_sessionStart = 0;
  std::optional<uint64_t> m_rejectedBlocks;
  HostBootImage* m_boot = nullptr;
  const BootCatalogueRecord* m_catalogueRecord = nullptr;
  const CompilationTechnology* m_technology = nullptr;
};
