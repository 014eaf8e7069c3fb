#include <gtest/gtest.h>

#include <array>
#include <set>

#include "kelvane/services/CKeyContribution.h"
#include "kelvane/services/CKeyContributionTable.h"
#include "kelvane/services/CKeyStore.h"
#include "kelvane/services/CKeyedRegistry.h"
#include "kelvane/services/CProtectedStore.h"
#include "kelvane/services/CSMCManager.h"
#include "kelvane/services/PublicKeyMaterial.h"

namespace {

using Value = std::array<uint8_t, 16>;
CProtectedStore& Store() { return CProtectedStore::Instance(); }

Value ValueOf(uint8_t first) {
  Value v;
  for (int i = 0; i < 16; ++i) v[i] = static_cast<uint8_t>(first + i);
  return v;
}

TEST(CSMCManager, IdsGrowAndReleasedAreasAreReusedWiped) {
  CSMCManager manager;
  uint32_t first = manager.CreateContainer(64);
  uint32_t second = manager.CreateContainer(64);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
  EXPECT_EQ(manager.CreateContainer(0), 0u);

  ProtectedHandle firstHandle;
  ASSERT_TRUE(manager.GetHandle(first, &firstHandle));
  const Value secret = ValueOf(0x40);
  ASSERT_TRUE(Store().Write(firstHandle, 48, secret.data(), 16));
  manager.ReleaseContainer(first);
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(manager.PooledCount(64), 1u);

  uint32_t third = manager.CreateContainer(64);
  EXPECT_EQ(third, 3u);
  ProtectedHandle thirdHandle;
  uint32_t size = 0;
  ASSERT_TRUE(manager.GetHandleAndSize(third, &thirdHandle, &size));
  EXPECT_EQ(thirdHandle, firstHandle) << "the pooled area is taken";
  EXPECT_EQ(size, 64u);
  Value left{};
  ASSERT_TRUE(Store().Read(thirdHandle, 48, left.data(), 16));
  EXPECT_EQ(left, Value{}) << "the previous owner's bytes are gone";
  EXPECT_EQ(manager.PooledCount(64), 0u);
}

TEST(CSMCManager, UnknownIdsAreRefusedAndCleared) {
  CSMCManager manager;
  uint32_t unknown = 77;
  manager.DestroyContainer(unknown);
  EXPECT_EQ(unknown, 0u);
  unknown = 78;
  manager.ReleaseContainer(unknown);
  EXPECT_EQ(unknown, 0u);

  ProtectedHandle handle = ProtectedHandle::Empty();
  uint32_t placement = 5, size = 6;
  EXPECT_FALSE(manager.GetHandle(9, &handle));
  EXPECT_FALSE(manager.GetHandleAndPlacement(9, &handle, &placement));
  EXPECT_FALSE(manager.GetHandleAndSize(9, &handle, &size));
  EXPECT_TRUE(handle.IsEmpty());
  EXPECT_EQ(placement, 5u);
  EXPECT_EQ(size, 6u);
}

TEST(CSMCManager, PaddedAndKeyContainers) {
  CSMCManager manager;
  std::set<uint32_t> placements;
  for (int i = 0; i < 64; ++i) {
    uint32_t id = manager.CreatePaddedContainer(16);
    ProtectedHandle handle;
    uint32_t size = 0, placement = 99;
    ASSERT_TRUE(manager.GetHandleAndSize(id, &handle, &size));
    ASSERT_TRUE(manager.GetHandleAndPlacement(id, &handle, &placement));
    EXPECT_EQ(size, 27u);
    EXPECT_LE(placement, 7u);
    placements.insert(placement);
    // The value fits at its placement.
    const Value value = ValueOf(1);
    EXPECT_TRUE(Store().Write(handle, placement, value.data(), 16));
  }
  EXPECT_GT(placements.size(), 1u);

  KeyContainerLayout layout;
  uint32_t small = manager.CreateContainer(kKeyContainerSize - 1);
  EXPECT_FALSE(manager.GetKeyContainerLayout(small, &layout));
  uint32_t key = manager.CreateKeyContainer();
  ASSERT_TRUE(manager.GetKeyContainerLayout(key, &layout));
  ProtectedHandle handle;
  ASSERT_TRUE(manager.GetHandle(key, &handle));
  EXPECT_EQ(layout.handle, handle);
  EXPECT_EQ(layout.firstTable, GetFirstTableSlot(0));
  EXPECT_EQ(layout.secondTable, GetSecondTableSlot(0));
}

TEST(CSMCManager, DestroyingFreesTheAreasAndTheManagerFreesTheRest) {
  const size_t before = Store().AreaCount();
  {
    CSMCManager manager;
    uint32_t a = manager.CreateContainer(16);
    uint32_t b = manager.CreateContainer(16);
    manager.CreateContainer(32);
    manager.ReleaseContainer(b);
    EXPECT_EQ(Store().AreaCount(), before + 3);
    manager.DestroyContainer(a);
    EXPECT_EQ(Store().AreaCount(), before + 2);
  }
  EXPECT_EQ(Store().AreaCount(), before);
}

TEST(KeyContainerSlots, SlotsAndTablesLieApartInsideTheContainer) {
  std::set<uint32_t> offsets = {GetFirstKeySlot(), GetSecondKeySlot(), GetThirdKeySlot(), GetFourthKeySlot()};
  for (uint32_t i = 0; i < 32; ++i) {
    offsets.insert(GetFirstTableSlot(i));
    offsets.insert(GetSecondTableSlot(i));
  }
  EXPECT_EQ(offsets.size(), 68u);
  for (uint32_t offset : offsets) {
    EXPECT_EQ(offset % 16, 0u);
    EXPECT_LE(offset + 16, kKeyContainerSize);
  }
  EXPECT_LE(GetFirstTableSlot(31) + 16, kKeyStoreAreaSize);
  EXPECT_EQ(GetFirstTableSlot(32), 0u);
  EXPECT_EQ(GetSecondTableSlot(32), 0u);
  EXPECT_EQ(GetSecondTableSlot(1000), 0u);

  CSMCManager manager;
  uint32_t id = manager.CreateKeyContainer(), sourceId = manager.CreateContainer(16);
  ProtectedHandle container, source;
  ASSERT_TRUE(manager.GetHandle(id, &container) && manager.GetHandle(sourceId, &source));
  const Value value = ValueOf(9);
  ASSERT_TRUE(Store().Write(source, 0, value.data(), 16));
  EXPECT_TRUE(CopyIntoSecondTable(container, 31, source, 0));
  EXPECT_FALSE(CopyIntoSecondTable(container, 32, source, 0));
  Value read{};
  ASSERT_TRUE(Store().Read(container, GetSecondTableSlot(31), read.data(), 16));
  EXPECT_EQ(read, value);
  EXPECT_FALSE(Store().Write(container, kKeyContainerSize - 15, value.data(), 16)) << "outside the area";
}

TEST(CKeyedRegistry, StoresCopiesByTheWhole64BitKey) {
  CKeyedRegistry registry;
  const Value a = ValueOf(1), b = ValueOf(100);
  EXPECT_EQ(registry.InsertValue(5, 0, 16, a.data()), 1);
  EXPECT_EQ(registry.InsertValue(5, 0, 16, b.data()), 0) << "an existing key keeps its bytes";
  EXPECT_EQ(registry.InsertValue(5, 1, 16, b.data()), 1) << "the high half tells keys apart";
  EXPECT_EQ(registry.InsertValue(6, 0, 4, nullptr), 0);
  EXPECT_EQ(registry.GetCount(), 2u);

  Value out{};
  EXPECT_EQ(registry.GetValue(5, 0, out.data()), 1);
  EXPECT_EQ(out, a);
  EXPECT_EQ(registry.GetValue(5, 1, out.data()), 1);
  EXPECT_EQ(out, b);
  EXPECT_EQ(registry.GetValue(5, 0, nullptr), 0);
  EXPECT_EQ(registry.GetValue(7, 0, out.data()), 0);

  EXPECT_EQ(registry.RemoveValue(5, 1), 1);
  EXPECT_EQ(registry.RemoveValue(5, 1), 0);
  EXPECT_EQ(registry.GetCount(), 1u);

  EXPECT_EQ(registry.WipeAll(), 1);
  uint32_t length = 99;
  EXPECT_EQ(registry.GetValueLength(5, 0, &length), 1) << "the key stays";
  EXPECT_EQ(length, 0u);
}

TEST(CKeyContributionTable, EntriesHoldTheirValueAndUnknownIdsAreNotInserted) {
  CKeyContributionTable table;
  const Value a = ValueOf(0x20);
  uint32_t first = table.AddBytes(a.data());
  EXPECT_EQ(first, 1u);
  CKeyContributionEntry* entry = table.Entry(first);
  ASSERT_NE(entry, nullptr);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(entry->GetByte(i), a[i]);
  EXPECT_EQ(entry->GetByte(16), 0);

  EXPECT_EQ(table.Entry(42), nullptr);
  EXPECT_EQ(table.Entry(42), nullptr);

  CSMCManager manager;
  uint32_t id = manager.CreateContainer(32);
  ProtectedHandle handle;
  ASSERT_TRUE(manager.GetHandle(id, &handle));
  const Value b = ValueOf(0x70);
  ASSERT_TRUE(Store().Write(handle, 8, b.data(), 16));
  uint32_t second = table.AddFromContainer(handle, 8);
  EXPECT_EQ(second, 2u) << "the look-ups of unknown ids made no entries";
  ASSERT_NE(table.Entry(second), nullptr);
  EXPECT_EQ(table.Entry(second)->GetByte(0), 0x70);

  uint32_t back = manager.CreateContainer(16);
  ProtectedHandle backHandle;
  ASSERT_TRUE(manager.GetHandle(back, &backHandle));
  ASSERT_TRUE(table.Entry(first)->StoreToContainer(backHandle, 0));
  Value read{};
  ASSERT_TRUE(Store().Read(backHandle, 0, read.data(), 16));
  EXPECT_EQ(read, a);
}

TEST(CKeyContribution, GivesItsContainerAndRegistryValueBack) {
  CSMCManager manager;
  CKeyedRegistry registry;
  const Value value = ValueOf(3);
  {
    CKeyContribution none(&registry, &manager);
    uint32_t kind = 9, id = 9;
    none.GetContribution(&kind, &id);
    EXPECT_EQ(kind, 0u);
    EXPECT_EQ(id, 0u);
  }
  EXPECT_EQ(registry.InsertValue(0, 0, 16, value.data()), 1);
  {
    CKeyContribution none(&registry, &manager);
  }
  EXPECT_EQ(registry.GetCount(), 1u) << "a contribution without a container touches nothing";

  uint32_t id = manager.CreatePaddedContainer(16);
  ASSERT_EQ(registry.InsertValue(id, 0, 16, value.data()), 1);
  {
    CKeyContribution contribution(&registry, &manager);
    contribution.SetContribution(CKeyContribution::kFurther, id);
    uint32_t kind = 0, got = 0;
    contribution.GetContribution(&kind, &got);
    EXPECT_EQ(kind, 3u);
    EXPECT_EQ(got, id);
  }
  uint32_t length = 0;
  EXPECT_EQ(registry.GetValueLength(id, 0, &length), 0);
  EXPECT_EQ(registry.GetCount(), 1u);
  ProtectedHandle handle;
  EXPECT_FALSE(manager.GetHandle(id, &handle));
  EXPECT_EQ(manager.PooledCount(27), 1u);
}

TEST(CKeyStore, KeepsTheTwoPublicValuesForTheProcess) {
  CSMCManager manager;
  CKeyStore store;
  Value first{}, second{};
  EXPECT_FALSE(store.ReadFirstKey(first.data())) << "nothing before Build";
  ASSERT_TRUE(store.Build(manager));
  ASSERT_TRUE(store.ReadFirstKey(first.data()));
  ASSERT_TRUE(store.ReadSecondKey(second.data()));
  Value expectedFirst, expectedSecond;
  PublicKeyMaterial::ContentKeyInitialValue(expectedFirst.data());
  PublicKeyMaterial::AesHashInitialValue(expectedSecond.data());
  EXPECT_EQ(first, expectedFirst);
  EXPECT_EQ(second, expectedSecond);
  EXPECT_FALSE(store.ReadFirstKey(nullptr));
  EXPECT_EQ(manager.PooledCount(kKeyContainerSize), 1u) << "the key container goes back to the pool";
}

}  // namespace
