#pragma once
#include <cstring>

#include "portable/CDynArray.h"

template <class T>
class CComparableDynArray : public CDynArray<T> {
 public:
  // True when other starts with this array's bytes; an empty array equals any other. An other
  // array shorter than this one cannot start with all of them and is unequal.
  virtual bool IsEqual(const CDynArray<T>& other) const {
    if (other.size() < this->size()) return false;
    return this->empty() || std::memcmp(other.data(), this->data(), this->size() * sizeof(T)) == 0;
  }
};
