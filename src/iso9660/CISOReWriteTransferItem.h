#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "iso9660/CReWriteTransferItemBase.h"
#include "iso9660/CSectorGroup.h"

// Sends the image's first meta-data sectors (multisession information, volume descriptors)
// again from a fixed sector, so that a medium written in sessions points at the newest image.
// The groups are kept by the address of the field that owns them: a new layout that rebuilds a
// group is sent as it stands when the track is written.
class CISOReWriteTransferItem : public CReWriteTransferItemBase {
 public:
  explicit CISOReWriteTransferItem(uint32_t startAddress);

  void ResetLength() override;
  // The group's current sectors lengthen the track; a null group adds nothing.
  void AddGroup(const std::unique_ptr<CSectorGroup>* group);

  uint32_t GetStartAddress() override { return m_startAddress; }
  int GenerateData(uint32_t mode) override;

 private:
  uint32_t m_startAddress;
  std::vector<const std::unique_ptr<CSectorGroup>*> m_groups;
};
