#pragma once
#include <cstddef>
#include <mutex>

// Blocks of one size cut from large slabs, with nothing stored beside a block. An image holds
// several small objects per file, and the C library's allocator adds a header to each and rounds
// it to 16 bytes, which for objects of 8 to 24 bytes doubles their cost. A slab is aligned to its
// own size, so a released block finds its slab from its address alone; a slab whose blocks are
// all free again goes back to the allocator, except the last one with room.
//
// The pools of For live as long as the process: several generators share them, and an object may
// be released on another thread than the one that made it, or after the generator that made it.
class SmallBlockPool {
 public:
  static constexpr size_t kSlabBytes = size_t{1024} * 1024;
  static constexpr size_t kGranule = 8;
  static constexpr size_t kLargestBlock = 256;

  // blockBytes is a multiple of kGranule, from kGranule to kLargestBlock.
  explicit SmallBlockPool(size_t blockBytes);
  SmallBlockPool(const SmallBlockPool&) = delete;
  SmallBlockPool& operator=(const SmallBlockPool&) = delete;
  // Gives back the slabs; every block must have been released.
  ~SmallBlockPool();

  // Throws std::bad_alloc when no slab can be had. A block whose size is a multiple of 16 is
  // aligned to 16, as the allocator would align it; any other to 8.
  void* Allocate();
  // block came from Allocate of this pool.
  void Release(void* block) noexcept;

  size_t GetBlockBytes() const { return m_blockBytes; }
  size_t GetSlabCount() const;

  // The process's pool for blocks of bytes rounded up to kGranule; null for 0 bytes and above
  // kLargestBlock.
  static SmallBlockPool* For(size_t bytes);
  // False in an address-sanitized build, where AllocateBytes takes every block from the global
  // operator new.
  static bool PoolsObjects();
  // From the pool of For(bytes), or from the global operator new where there is none. The
  // release must name the same byte count.
  static void* AllocateBytes(size_t bytes);
  static void ReleaseBytes(void* block, size_t bytes) noexcept;

 private:
  struct Slab;

  Slab* NewSlab();
  void LinkWithRoom(Slab* slab);
  void UnlinkWithRoom(Slab* slab);
  bool IsFull(const Slab* slab) const;

  const size_t m_blockBytes;
  const size_t m_blocksPerSlab;
  mutable std::mutex m_mutex;
  // The slabs with a free block, the one served from first.
  Slab* m_withRoom = nullptr;
  size_t m_slabCount = 0;
};
