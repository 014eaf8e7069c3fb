#include "kelvane/services/CKeyContributionEntry.h"

#include <new>

#include "kelvane/services/CProtectedStore.h"
#include "kelvane/services/FillRandomBytes.h"

CKeyContributionEntry::CKeyContributionEntry() : m_handle(CProtectedStore::Instance().Create(kAreaSize)) {
  uint8_t random = 0;
  if (m_handle.IsEmpty() || !FillRandomBytes(&random, 1)) {
    CProtectedStore::Instance().WipeAndFree(m_handle);
    throw std::bad_alloc();
  }
  m_placement = random & 7;
}

CKeyContributionEntry::~CKeyContributionEntry() {
  CProtectedStore::Instance().WipeAndFree(m_handle);
  m_placement = 0;
}

void CKeyContributionEntry::SetBytes(const uint8_t* value) {
  if (value) CProtectedStore::Instance().Write(m_handle, m_placement, value, kValueSize);
}

uint8_t CKeyContributionEntry::GetByte(uint32_t index) const {
  uint8_t byte = 0;
  if (index < kValueSize) CProtectedStore::Instance().Read(m_handle, m_placement + index, &byte, 1);
  return byte;
}

bool CKeyContributionEntry::LoadFromContainer(const ProtectedHandle& source, uint32_t offset) {
  return CProtectedStore::Instance().Copy16(source, offset, m_handle, m_placement);
}

bool CKeyContributionEntry::StoreToContainer(const ProtectedHandle& destination, uint32_t offset) const {
  return CProtectedStore::Instance().Copy16(m_handle, m_placement, destination, offset);
}
