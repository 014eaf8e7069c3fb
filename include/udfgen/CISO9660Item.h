#pragma once
#include "udfgen/CFileItem.h"

// The ISO 9660 generator's item class.
class CISO9660Item : public CFileItem {
 public:
  static constexpr uint32_t kTypeId = 5;

  CISO9660Item() = default;
  CISO9660Item(const CISO9660Item&) = default;

  int IsKindOf(uint32_t typeId) override { return typeId == kTypeId ? 1 : CItem::IsKindOf(typeId); }
};
