#pragma once
#include <cstddef>
#include <new>

#include "portable/SmallBlockPool.h"

// A base for the classes made once or more per file: their objects come from the small block
// pool of their size and cost that size alone. Subclasses inherit it, each from the pool of its
// own size; deleting through a base with a virtual destructor gives the pool the dynamic size.
class PooledObject {
 public:
  static void* operator new(std::size_t bytes) { return SmallBlockPool::AllocateBytes(bytes); }
  static void operator delete(void* block, std::size_t bytes) noexcept {
    SmallBlockPool::ReleaseBytes(block, bytes);
  }
  // A type aligned beyond the default goes to the global allocator, which knows its alignment.
  static void* operator new(std::size_t bytes, std::align_val_t alignment) {
    return ::operator new(bytes, alignment);
  }
  static void operator delete(void* block, std::size_t bytes, std::align_val_t alignment) noexcept {
    ::operator delete(block, bytes, alignment);
  }

 protected:
  PooledObject() = default;
  ~PooledObject() = default;
};
