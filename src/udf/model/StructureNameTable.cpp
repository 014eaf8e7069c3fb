#include "udf/model/StructureNameTable.h"

namespace udf {

StructureNameTable& StructureNameTable::Instance() {
  // Never destroyed: structures of another static's lifetime may be released during the exit.
  static auto* table = new StructureNameTable;
  return *table;
}

void StructureNameTable::NameLiteral(uint64_t id, const wchar_t* literal) {
  const std::lock_guard guard(m_lock);
  m_names.insert_or_assign(id, literal);
}

void StructureNameTable::Name(uint64_t id, std::wstring name) {
  const std::lock_guard guard(m_lock);
  m_names.insert_or_assign(id, std::move(name));
}

std::wstring StructureNameTable::NameOf(uint64_t id) const {
  const std::lock_guard guard(m_lock);
  const auto found = m_names.find(id);
  if (found == m_names.end()) return {};
  if (const auto* literal = std::get_if<const wchar_t*>(&found->second)) return *literal;
  return std::get<std::wstring>(found->second);
}

void StructureNameTable::Forget(uint64_t id) {
  const std::lock_guard guard(m_lock);
  m_names.erase(id);
}

}  // namespace udf
