#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <variant>

namespace udf {

// The names of the structures that are given one, kept beside them by structure id. Only a few
// structures of an image are named so (descriptors, directories); the structures made for every
// file compute their names from what they hold, and so pay nothing for a name they never store.
// One table serves the process, as the structure ids do; any thread may name, read or forget.
class StructureNameTable {
 public:
  static StructureNameTable& Instance();

  // A literal is kept by address: it must outlive the structure, as string literals do.
  void NameLiteral(uint64_t id, const wchar_t* literal);
  void Name(uint64_t id, std::wstring name);
  // Empty for an id that has no name.
  std::wstring NameOf(uint64_t id) const;
  void Forget(uint64_t id);

 private:
  StructureNameTable() = default;

  using StoredName = std::variant<const wchar_t*, std::wstring>;

  mutable std::mutex m_lock;
  std::unordered_map<uint64_t, StoredName> m_names;
};

}  // namespace udf
