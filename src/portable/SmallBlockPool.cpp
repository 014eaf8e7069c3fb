#include "portable/SmallBlockPool.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>

struct SmallBlockPool::Slab {
  // Blocks released since they were first handed out, linked through their own first bytes.
  void* freeList = nullptr;
  // Blocks from here on were never handed out; the slab's pages behind them stay untouched.
  size_t untouched = 0;
  size_t used = 0;
  Slab* previous = nullptr;
  Slab* next = nullptr;
  bool withRoom = false;
};

namespace {

// Blocks start on 16 bytes behind the slab's header, so that a block size of a multiple of 16
// keeps that alignment for every block of the slab.
constexpr size_t kSlabHeaderBytes = 64;
constexpr size_t kPoolCount = SmallBlockPool::kLargestBlock / SmallBlockPool::kGranule;

unsigned char* FirstBlock(void* slab) {
  return static_cast<unsigned char*>(slab) + kSlabHeaderBytes;
}

}  // namespace

SmallBlockPool::SmallBlockPool(size_t blockBytes)
    : m_blockBytes(blockBytes),
      m_blocksPerSlab(blockBytes ? (kSlabBytes - kSlabHeaderBytes) / blockBytes : 0) {
  static_assert(sizeof(Slab) <= kSlabHeaderBytes && kSlabHeaderBytes % 16 == 0);
  if (blockBytes == 0 || blockBytes % kGranule != 0 || blockBytes > kLargestBlock) {
    throw std::invalid_argument("SmallBlockPool: the block size is not a multiple of 8 up to 256");
  }
}

SmallBlockPool::~SmallBlockPool() {
  while (Slab* slab = m_withRoom) {
    UnlinkWithRoom(slab);
    std::free(slab);
  }
}

void* SmallBlockPool::Allocate() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  Slab* slab = m_withRoom ? m_withRoom : NewSlab();
  void* block = slab->freeList;
  if (block) {
    slab->freeList = *static_cast<void**>(block);
  } else {
    block = FirstBlock(slab) + slab->untouched * m_blockBytes;
    ++slab->untouched;
  }
  ++slab->used;
  if (IsFull(slab)) UnlinkWithRoom(slab);
  return block;
}

void SmallBlockPool::Release(void* block) noexcept {
  if (!block) return;
  auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~(kSlabBytes - 1));
  const std::lock_guard<std::mutex> lock(m_mutex);
  *static_cast<void**>(block) = slab->freeList;
  slab->freeList = block;
  --slab->used;
  if (!slab->withRoom) LinkWithRoom(slab);
  // One empty slab stays, so that a pool at a slab's edge does not fetch and free one per block.
  if (slab->used == 0 && (slab->previous || slab->next)) {
    UnlinkWithRoom(slab);
    std::free(slab);
    --m_slabCount;
  }
}

size_t SmallBlockPool::GetSlabCount() const {
  const std::lock_guard<std::mutex> lock(m_mutex);
  return m_slabCount;
}

SmallBlockPool::Slab* SmallBlockPool::NewSlab() {
  void* memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
  if (!memory) throw std::bad_alloc();
  auto* slab = new (memory) Slab;
  ++m_slabCount;
  LinkWithRoom(slab);
  return slab;
}

void SmallBlockPool::LinkWithRoom(Slab* slab) {
  slab->previous = nullptr;
  slab->next = m_withRoom;
  if (m_withRoom) m_withRoom->previous = slab;
  m_withRoom = slab;
  slab->withRoom = true;
}

void SmallBlockPool::UnlinkWithRoom(Slab* slab) {
  if (slab->previous) slab->previous->next = slab->next;
  else m_withRoom = slab->next;
  if (slab->next) slab->next->previous = slab->previous;
  slab->previous = slab->next = nullptr;
  slab->withRoom = false;
}

bool SmallBlockPool::IsFull(const Slab* slab) const {
  return !slab->freeList && slab->untouched == m_blocksPerSlab;
}

SmallBlockPool* SmallBlockPool::For(size_t bytes) {
  if (bytes == 0 || bytes > kLargestBlock) return nullptr;
  // Never destroyed: objects of another static's lifetime may be released during the exit.
  static const std::array<SmallBlockPool*, kPoolCount> pools = [] {
    std::array<SmallBlockPool*, kPoolCount> made{};
    for (size_t index = 0; index < kPoolCount; ++index) {
      made[index] = new SmallBlockPool((index + 1) * kGranule);
    }
    return made;
  }();
  return pools[(bytes - 1) / kGranule];
}

bool SmallBlockPool::PoolsObjects() {
#if defined(__SANITIZE_ADDRESS__)
  // A pool would hide a use after release and an overrun into the next block from the sanitizer.
  return false;
#else
  return true;
#endif
}

void* SmallBlockPool::AllocateBytes(size_t bytes) {
  if (SmallBlockPool* pool = PoolsObjects() ? For(bytes) : nullptr) return pool->Allocate();
  return ::operator new(bytes);
}

void SmallBlockPool::ReleaseBytes(void* block, size_t bytes) noexcept {
  if (SmallBlockPool* pool = PoolsObjects() ? For(bytes) : nullptr) return pool->Release(block);
  ::operator delete(block);
}
