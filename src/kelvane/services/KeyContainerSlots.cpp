#include "kelvane/services/KeyContainerSlots.h"

#include "kelvane/services/CProtectedStore.h"

uint32_t GetFirstKeySlot() { return 0; }
uint32_t GetSecondKeySlot() { return kKeySlotSize; }
uint32_t GetThirdKeySlot() { return 2 * kKeySlotSize; }
uint32_t GetFirstTableSlot(uint32_t index) {
  return index < kKeyTableEntries ? 3 * kKeySlotSize + index * kKeySlotSize : 0;
}
uint32_t GetFourthKeySlot() { return 3 * kKeySlotSize + kKeyTableEntries * kKeySlotSize; }
uint32_t GetSecondTableSlot(uint32_t index) {
  return index < kKeyTableEntries ? GetFourthKeySlot() + kKeySlotSize + index * kKeySlotSize : 0;
}

bool CopyIntoKeySlot(const ProtectedHandle& container, uint32_t slotOffset, const ProtectedHandle& source,
                     uint32_t sourceOffset) {
  return CProtectedStore::Instance().Copy16(source, sourceOffset, container, slotOffset);
}

bool CopyIntoFirstTable(const ProtectedHandle& container, uint32_t index, const ProtectedHandle& source,
                        uint32_t sourceOffset) {
  if (index >= kKeyTableEntries) return false;
  return CopyIntoKeySlot(container, GetFirstTableSlot(index), source, sourceOffset);
}

bool CopyIntoSecondTable(const ProtectedHandle& container, uint32_t index, const ProtectedHandle& source,
                         uint32_t sourceOffset) {
  if (index >= kKeyTableEntries) return false;
  return CopyIntoKeySlot(container, GetSecondTableSlot(index), source, sourceOffset);
}
