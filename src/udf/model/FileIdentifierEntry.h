#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>

#include "udf/model/IFEProxy.h"

namespace udf {

class CFSStructureFE;

// The file entry an identifier names: one built in this image, which its tree owns, or a proxy
// the identifier owns, such as one for an entry recorded in an earlier session. Nearly every
// identifier names a new entry, so that case takes no proxy object of its own: one word holds
// either pointer, and its lowest bit, never set in an object's address, marks an owned proxy.
class FileIdentifierEntry {
 public:
  FileIdentifierEntry() = default;
  // Not owned; null names none.
  FileIdentifierEntry(CFSStructureFE* newEntry);  // NOLINT(google-explicit-constructor): either form names an entry
  template <class Proxy, class = std::enable_if_t<std::is_base_of_v<IFEProxy, Proxy>>>
  FileIdentifierEntry(std::unique_ptr<Proxy> proxy)  // NOLINT(google-explicit-constructor)
      : FileIdentifierEntry(static_cast<IFEProxy*>(proxy.release()), kOwnedProxy) {}
  FileIdentifierEntry(FileIdentifierEntry&& other) noexcept;
  FileIdentifierEntry& operator=(FileIdentifierEntry&& other) noexcept;
  FileIdentifierEntry(const FileIdentifierEntry&) = delete;
  FileIdentifierEntry& operator=(const FileIdentifierEntry&) = delete;
  ~FileIdentifierEntry();

  explicit operator bool() const { return m_bits != 0; }

  // As IFEProxy answers them; the entry must be there.
  void GetLocation(BlockAddress& address, const IPositionManager& pm, int64_t blockSize) const;
  uint32_t GetFlags() const;
  uint64_t GetUniqueId() const;
  void AddLink();
  CFSStructureFE* GetFileEntry() const;

 private:
  static constexpr uintptr_t kOwnedProxy = 1;

  FileIdentifierEntry(IFEProxy* proxy, uintptr_t mark);
  bool HoldsProxy() const { return (m_bits & kOwnedProxy) != 0; }
  IFEProxy* Proxy() const { return reinterpret_cast<IFEProxy*>(m_bits & ~kOwnedProxy); }
  CFSStructureFE* NewEntry() const { return reinterpret_cast<CFSStructureFE*>(m_bits); }
  template <class Action>
  decltype(auto) Ask(Action&& action) const;

  uintptr_t m_bits = 0;
};

static_assert(sizeof(FileIdentifierEntry) == sizeof(void*));

}  // namespace udf
