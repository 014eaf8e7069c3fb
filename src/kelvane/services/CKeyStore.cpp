#include "kelvane/services/CKeyStore.h"

#include <string.h>

#include <new>

#include "kelvane/services/CProtectedStore.h"
#include "kelvane/services/CSMCManager.h"
#include "kelvane/services/KeyContainerSlots.h"
#include "kelvane/services/PublicKeyMaterial.h"

CKeyStore::CKeyStore() : m_handle(CProtectedStore::Instance().Create(kKeyStoreAreaSize)) {
  if (m_handle.IsEmpty()) throw std::bad_alloc();
}

CKeyStore::~CKeyStore() { CProtectedStore::Instance().WipeAndFree(m_handle); }

bool CKeyStore::Build(CSMCManager& manager) {
  uint32_t container = manager.CreateKeyContainer();
  KeyContainerLayout layout;
  if (container == 0 || !manager.GetKeyContainerLayout(container, &layout)) {
    manager.DestroyContainer(container);
    return false;
  }
  CProtectedStore& store = CProtectedStore::Instance();
  uint8_t value[16];
  PublicKeyMaterial::ContentKeyInitialValue(value);
  bool built = store.Write(layout.handle, GetFirstKeySlot(), value, sizeof value);
  PublicKeyMaterial::AesHashInitialValue(value);
  built = built && store.Write(layout.handle, GetSecondKeySlot(), value, sizeof value);
  explicit_bzero(value, sizeof value);
  built = built && store.Copy16(layout.handle, GetFirstKeySlot(), m_handle, GetFirstKeySlot()) &&
          store.Copy16(layout.handle, GetSecondKeySlot(), m_handle, GetSecondKeySlot());
  manager.ReleaseContainer(container);
  m_built = built;
  return built;
}

bool CKeyStore::ReadFirstKey(uint8_t destination[16]) const {
  return m_built && destination && CProtectedStore::Instance().Read(m_handle, GetFirstKeySlot(), destination, 16);
}

bool CKeyStore::ReadSecondKey(uint8_t destination[16]) const {
  return m_built && destination && CProtectedStore::Instance().Read(m_handle, GetSecondKeySlot(), destination, 16);
}
