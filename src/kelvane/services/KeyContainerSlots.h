#pragma once
#include <cstdint>

#include "kelvane/services/ProtectedHandle.h"

// A key container: four 16-byte key slots and two tables of 32 entries of 16 bytes, in the
// order first, second and third slot, first table, fourth slot, second table.
constexpr uint32_t kKeySlotSize = 16;
constexpr uint32_t kKeyTableEntries = 32;
constexpr uint32_t kKeyContainerSize = 4 * kKeySlotSize + 2 * kKeyTableEntries * kKeySlotSize;
// The key store's own area is a key container up to the end of its first table.
constexpr uint32_t kKeyStoreAreaSize = 3 * kKeySlotSize + kKeyTableEntries * kKeySlotSize;

uint32_t GetFirstKeySlot();
uint32_t GetSecondKeySlot();
uint32_t GetThirdKeySlot();
// 0 for an index of 32 or more.
uint32_t GetFirstTableSlot(uint32_t index);
uint32_t GetFourthKeySlot();
// 0 for an index of 32 or more.
uint32_t GetSecondTableSlot(uint32_t index);

// Copies a 16-byte value from an area at an offset into a slot of a key container.
bool CopyIntoKeySlot(const ProtectedHandle& container, uint32_t slotOffset, const ProtectedHandle& source,
                     uint32_t sourceOffset);
// The same into entry index of the first or second table; nothing for an index of 32 or more.
bool CopyIntoFirstTable(const ProtectedHandle& container, uint32_t index, const ProtectedHandle& source,
                        uint32_t sourceOffset);
bool CopyIntoSecondTable(const ProtectedHandle& container, uint32_t index, const ProtectedHandle& source,
                         uint32_t sourceOffset);

// What GetKeyContainerLayout hands out: the container's handle and where its tables and its
// fourth slot lie.
struct KeyContainerLayout {
  ProtectedHandle handle;
  uint32_t firstTable;
  uint32_t secondTable;
  uint32_t fourthSlot;
  uint32_t entrySize;
  uint32_t entryCount;
};
