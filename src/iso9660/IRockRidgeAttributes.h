#pragma once
#include <cstdint>

#include "iso9660/ISOVolumeInfo.h"
#include "udfgen/IVexaFileSystemExtension.h"

// One component of a symbolic link's target.
struct RockRidgeLinkComponent {
  // 0 a name part, 1 ".", 2 "..", 3 the root, 4 the volume root, 5 the host; 6 ends the array.
  uint32_t type;
  uint32_t reserved;
  const char* text;
};

// The POSIX attributes of an item, which the item hands out as its extension of this type.
class IRockRidgeAttributes : public IVexaFileSystemExtension {
 public:
  static constexpr uint32_t kExtensionType = 0x52520001;

  uint32_t GetType() override { return kExtensionType; }
  virtual uint32_t GetMode() = 0;
  virtual uint32_t GetUserId() = 0;
  virtual uint32_t GetGroupId() = 0;
  // 0: no device.
  virtual uint64_t GetDeviceNumber() = 0;
  // Null: not a link.
  virtual const RockRidgeLinkComponent* GetLinkComponents() = 0;
  // The name, its parts separated by one character each; the types say what each part is
  // (4 a name text), 0 ends them.
  virtual const wchar_t* GetNameText() = 0;
  virtual const uint8_t* GetNameComponentTypes() = 0;
  // Bits 0-6: which stamps exist (creation, modification, access, attributes, backup,
  // expiration, effective); bit 7: 17-byte stamps.
  virtual uint8_t GetStampFlags() = 0;
  virtual int GetStamp(int index, ISOCalendarTime* time) = 0;
  virtual int GetSparseValue(uint32_t* value) = 0;
};
