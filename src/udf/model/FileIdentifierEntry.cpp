/*
 * Keeps one tagged word that is either a plain entry pointer or an owned proxy with its lowest bit
 * set. Questions go through Ask, which picks the proxy or wraps the entry in a temporary one, so
 * both forms answer through the same interface. Moving empties the source, so a proxy is deleted
 * once.
 */
#include "udf/model/FileIdentifierEntry.h"

#include <utility>

#include "udf/model/FEProxyNew.h"

namespace udf {

FileIdentifierEntry::FileIdentifierEntry(CFSStructureFE* newEntry)
    : m_bits(reinterpret_cast<uintptr_t>(newEntry)) {}

FileIdentifierEntry::FileIdentifierEntry(IFEProxy* proxy, uintptr_t mark)
    : m_bits(proxy ? reinterpret_cast<uintptr_t>(proxy) | mark : 0) {}

FileIdentifierEntry::FileIdentifierEntry(FileIdentifierEntry&& other) noexcept
    : m_bits(std::exchange(other.m_bits, 0)) {}

FileIdentifierEntry& FileIdentifierEntry::operator=(FileIdentifierEntry&& other) noexcept {
  if (this != &other) {
    // Takes over the old value and deletes any proxy it owned when the block ends.
    FileIdentifierEntry gone(std::move(*this));
    m_bits = std::exchange(other.m_bits, 0);
  }
  return *this;
}

FileIdentifierEntry::~FileIdentifierEntry() {
  if (HoldsProxy()) delete Proxy();
}

// A new entry answers through a proxy made for the question, which costs nothing to make.
template <class Action>
decltype(auto) FileIdentifierEntry::Ask(Action&& action) const {
  if (HoldsProxy()) return action(*Proxy());
  FEProxyNew proxy(NewEntry());
  return action(static_cast<IFEProxy&>(proxy));
}

void FileIdentifierEntry::GetLocation(BlockAddress& address, const IPositionManager& pm,
                                      int64_t blockSize) const {
  Ask([&](const IFEProxy& entry) { entry.GetLocation(address, pm, blockSize); });
}

uint32_t FileIdentifierEntry::GetFlags() const {
  return Ask([](const IFEProxy& entry) { return entry.GetFlags(); });
}

uint64_t FileIdentifierEntry::GetUniqueId() const {
  return Ask([](const IFEProxy& entry) { return entry.GetUniqueId(); });
}

void FileIdentifierEntry::AddLink() {
  Ask([](IFEProxy& entry) { entry.AddLink(); });
}

CFSStructureFE* FileIdentifierEntry::GetFileEntry() const {
  // Needs no temporary proxy, and unlike the other questions it answers null for an empty object.
  return HoldsProxy() ? Proxy()->GetFileEntry() : NewEntry();
}

}  // namespace udf
