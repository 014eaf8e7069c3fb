#pragma once
#include <cstdint>
#include <map>
#include <mutex>

#include "kelvane/services/KeyContainerSlots.h"
#include "kelvane/services/ProtectedHandle.h"

// The manager of protected containers: areas of the protected store known by a numeric id.
// Released containers are wiped and kept by size for reuse.
class CSMCManager {
 public:
  class CSMCManagerEntry {
   public:
    CSMCManagerEntry() = default;
    CSMCManagerEntry(const ProtectedHandle& handle, uint32_t size, uint32_t placement)
        : m_handle(handle), m_size(size), m_placement(placement) {}
    virtual ~CSMCManagerEntry();

    ProtectedHandle m_handle = ProtectedHandle::Empty();
    uint32_t m_size = 0;
    uint32_t m_placement = 0;
  };

  // Padded containers are this much larger than asked, so the value fits at any placement.
  static constexpr uint32_t kPadding = 11;

  CSMCManager() = default;
  virtual ~CSMCManager();
  CSMCManager(const CSMCManager&) = delete;
  CSMCManager& operator=(const CSMCManager&) = delete;

  // The new id, or 0 for a size of 0 or when no area can be had.
  uint32_t CreateContainer(uint32_t size, uint32_t placement = 0);
  // A container of size + 11 bytes with a placement of 0 to 7 drawn from the kernel; 0 when
  // the kernel gives no byte.
  uint32_t CreatePaddedContainer(uint32_t size);
  uint32_t CreateKeyContainer();

  bool GetHandle(uint32_t id, ProtectedHandle* handle);
  bool GetHandleAndPlacement(uint32_t id, ProtectedHandle* handle, uint32_t* placement);
  bool GetHandleAndSize(uint32_t id, ProtectedHandle* handle, uint32_t* size);
  // Only for a live container at least as large as a key container.
  bool GetKeyContainerLayout(uint32_t id, KeyContainerLayout* layout);

  // Wipes and frees the area; id is 0 afterwards in every case.
  void DestroyContainer(uint32_t& id);
  // Wipes the area and keeps it for the next container of its size; id is 0 afterwards in
  // every case.
  void ReleaseContainer(uint32_t& id);

  void Lock() { m_lock.lock(); }
  void Unlock() { m_lock.unlock(); }

  size_t PooledCount(uint32_t size);

 private:
  std::recursive_mutex m_lock;
  uint32_t m_lastId = 0;
  std::map<uint32_t, CSMCManagerEntry> m_containers;
  std::multimap<uint32_t, ProtectedHandle> m_pool;
};
