/*
 * Keeps the list's storage in a union whose live member is told by the capacity: 1 means the
 * inline pointer, more means a heap array. Grow doubles the capacity and never returns to inline.
 */
#include "udf/model/FileEntryExtentList.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace udf {

FileEntryExtentList::~FileEntryExtentList() {
  if (IsInline()) {
    m_one.~value_type();
  } else {
    delete[] m_many;
  }
}

void FileEntryExtentList::insert(const_iterator position, value_type extent) {
  // Taken before Grow, which moves the items and leaves position dangling.
  const size_t index = static_cast<size_t>(position - begin());
  if (m_size == m_capacity) Grow();
  value_type* items = data();
  std::move_backward(items + index, items + m_size, items + m_size + 1);
  items[index] = std::move(extent);
  ++m_size;
}

void FileEntryExtentList::Grow() {
  if (m_capacity > std::numeric_limits<uint32_t>::max() / 2) {
    throw std::length_error("a file entry lists too many extents");
  }
  const uint32_t capacity = m_capacity * 2;
  // Allocated before the old storage is touched, so a failed allocation leaves the list intact.
  auto* grown = new value_type[capacity];
  std::move(begin(), end(), grown);
  if (IsInline()) {
    m_one.~value_type();
  } else {
    delete[] m_many;
  }
  m_many = grown;
  m_capacity = capacity;
}

}  // namespace udf
