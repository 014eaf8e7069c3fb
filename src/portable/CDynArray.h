#pragma once
#include <cstddef>
#include <vector>

// A vector behind a virtual interface, so that objects can hand out their arrays of bytes, values,
// entries and pointers through one set of operations. Arrays of pointers do not own what their
// elements point to. Bad indexes are answered with 0 and leave the array unchanged.
template <class T>
class CDynArray : public std::vector<T> {
 public:
  virtual ~CDynArray() = default;

  virtual void RemoveAll() { this->clear(); }
  // Appends a copy; the element may be one of this array's own.
  virtual int Add(const T& element) {
    this->push_back(element);
    return 1;
  }
  virtual int RemoveAt(unsigned index) {
    if (index >= this->size()) return 0;
    this->erase(this->begin() + index);
    return 1;
  }
  // Inserts a copy before the element at index (at size: appends); the element may be one of
  // this array's own.
  virtual int InsertAt(const T& element, unsigned index) {
    if (index > this->size()) return 0;
    this->insert(this->begin() + index, element);
    return 1;
  }
  virtual size_t GetSize() const { return this->size(); }
  // New elements are value-initialised (zero).
  virtual int SetSize(size_t count) {
    this->resize(count);
    return 1;
  }
  // Null for an array that never held storage.
  virtual T* GetData() { return this->data(); }

  // Unchecked.
  T* ElementAt(unsigned index) { return this->data() + index; }
};
