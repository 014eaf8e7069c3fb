#include "kelvane/services/CKeyContributionTable.h"

#include <new>

namespace {
std::unique_ptr<CKeyContributionEntry> NewEntry() {
  try {
    return std::make_unique<CKeyContributionEntry>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
}  // namespace

uint32_t CKeyContributionTable::Add(std::unique_ptr<CKeyContributionEntry> entry) {
  const uint32_t id = ++m_lastId;
  m_entries.emplace(id, std::move(entry));
  return id;
}

uint32_t CKeyContributionTable::AddBytes(const uint8_t* value) {
  auto entry = NewEntry();
  if (!entry) return kNoEntry;
  entry->SetBytes(value);
  return Add(std::move(entry));
}

uint32_t CKeyContributionTable::AddFromContainer(const ProtectedHandle& source, uint32_t offset) {
  auto entry = NewEntry();
  if (!entry) return kNoEntry;
  entry->LoadFromContainer(source, offset);
  return Add(std::move(entry));
}

CKeyContributionEntry* CKeyContributionTable::Entry(uint32_t id) const {
  auto found = m_entries.find(id);
  return found == m_entries.end() ? nullptr : found->second.get();
}
