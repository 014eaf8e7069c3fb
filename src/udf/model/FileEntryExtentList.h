#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "udf/model/IExtent.h"

namespace udf {

// The extents a file entry lists, in order. Nearly every entry lists one, which the list holds
// in itself; more go to a block of their own. An image holds one list per file, and this one
// takes two words where a general small vector takes four.
class FileEntryExtentList {
 public:
  using value_type = std::unique_ptr<IExtent>;
  using iterator = value_type*;
  using const_iterator = const value_type*;

  FileEntryExtentList() noexcept : m_one() {}
  ~FileEntryExtentList();
  FileEntryExtentList(const FileEntryExtentList&) = delete;
  FileEntryExtentList& operator=(const FileEntryExtentList&) = delete;

  bool empty() const { return m_size == 0; }
  size_t size() const { return m_size; }
  value_type* data() { return IsInline() ? &m_one : m_many; }
  const value_type* data() const { return IsInline() ? &m_one : m_many; }
  iterator begin() { return data(); }
  iterator end() { return data() + m_size; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + m_size; }
  const value_type& front() const { return *data(); }
  const value_type& operator[](size_t index) const { return data()[index]; }

  // Before position, which is an iterator of this list.
  void insert(const_iterator position, value_type extent);

 private:
  bool IsInline() const { return m_capacity == 1; }
  void Grow();

  union {
    value_type m_one;
    value_type* m_many;
  };
  uint32_t m_size = 0;
  uint32_t m_capacity = 1;
};

static_assert(sizeof(FileEntryExtentList) == 16);

}  // namespace udf
