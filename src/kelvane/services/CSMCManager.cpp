#include "kelvane/services/CSMCManager.h"

#include "kelvane/services/CProtectedStore.h"
#include "kelvane/services/FillRandomBytes.h"

CSMCManager::CSMCManagerEntry::~CSMCManagerEntry() {
  m_handle = ProtectedHandle::Empty();
  m_size = 0;
  m_placement = 0;
}

CSMCManager::~CSMCManager() {
  CProtectedStore& store = CProtectedStore::Instance();
  for (auto& [id, entry] : m_containers) store.WipeAndFree(entry.m_handle);
  for (auto& [size, handle] : m_pool) store.WipeAndFree(handle);
  m_containers.clear();
  m_pool.clear();
}

uint32_t CSMCManager::CreateContainer(uint32_t size, uint32_t placement) {
  if (size == 0) return 0;
  std::lock_guard lock(m_lock);
  ProtectedHandle handle;
  auto pooled = m_pool.find(size);
  if (pooled != m_pool.end()) {
    handle = pooled->second;
    m_pool.erase(pooled);
  } else {
    handle = CProtectedStore::Instance().Create(size);
    if (handle.IsEmpty()) return 0;
  }
  const uint32_t id = ++m_lastId;
  m_containers.emplace(id, CSMCManagerEntry(handle, size, placement));
  return id;
}

uint32_t CSMCManager::CreatePaddedContainer(uint32_t size) {
  uint8_t random = 0;
  if (!FillRandomBytes(&random, 1)) return 0;
  return CreateContainer(size + kPadding, random & 7);
}

uint32_t CSMCManager::CreateKeyContainer() { return CreateContainer(kKeyContainerSize); }

bool CSMCManager::GetHandle(uint32_t id, ProtectedHandle* handle) {
  std::lock_guard lock(m_lock);
  auto found = m_containers.find(id);
  if (found == m_containers.end() || !handle) return false;
  *handle = found->second.m_handle;
  return true;
}

bool CSMCManager::GetHandleAndPlacement(uint32_t id, ProtectedHandle* handle, uint32_t* placement) {
  std::lock_guard lock(m_lock);
  auto found = m_containers.find(id);
  if (found == m_containers.end() || !handle || !placement) return false;
  *handle = found->second.m_handle;
  *placement = found->second.m_placement;
  return true;
}

bool CSMCManager::GetHandleAndSize(uint32_t id, ProtectedHandle* handle, uint32_t* size) {
  std::lock_guard lock(m_lock);
  auto found = m_containers.find(id);
  if (found == m_containers.end() || !handle || !size) return false;
  *handle = found->second.m_handle;
  *size = found->second.m_size;
  return true;
}

bool CSMCManager::GetKeyContainerLayout(uint32_t id, KeyContainerLayout* layout) {
  std::lock_guard lock(m_lock);
  auto found = m_containers.find(id);
  if (found == m_containers.end() || !layout || found->second.m_size < kKeyContainerSize) return false;
  *layout = {found->second.m_handle, GetFirstTableSlot(0), GetSecondTableSlot(0), GetFourthKeySlot(),
             kKeySlotSize, kKeyTableEntries};
  return true;
}

void CSMCManager::DestroyContainer(uint32_t& id) {
  std::lock_guard lock(m_lock);
  auto found = m_containers.find(id);
  if (found != m_containers.end()) {
    CProtectedStore::Instance().WipeAndFree(found->second.m_handle);
    m_containers.erase(found);
  }
  id = 0;
}

void CSMCManager::ReleaseContainer(uint32_t& id) {
  std::lock_guard lock(m_lock);
  auto found = m_containers.find(id);
  if (found != m_containers.end()) {
    // The next owner must not find this one's key material.
    CProtectedStore::Instance().Wipe(found->second.m_handle);
    m_pool.emplace(found->second.m_size, found->second.m_handle);
    m_containers.erase(found);
  }
  id = 0;
}

size_t CSMCManager::PooledCount(uint32_t size) {
  std::lock_guard lock(m_lock);
  return m_pool.count(size);
}
