#pragma once
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

// Keeps the items' relative paths, each one terminated copy, in a few large blocks: a folder of
// many files would otherwise spend a string header and an allocation's overhead on every path.
// What it stores stays where it is until the arena is destroyed. One thread at a time.
class PathArena {
 public:
  PathArena() = default;
  PathArena(PathArena&&) = default;
  PathArena& operator=(PathArena&&) = default;

  // A terminated copy of the path.
  const wchar_t* Store(std::wstring_view path);
  // Takes over every block of the other arena, whose paths stay valid.
  void Absorb(PathArena&& other);

 private:
  static constexpr size_t kBlockLength = 4096;

  std::vector<std::unique_ptr<wchar_t[]>> m_blocks;
  // The free part of the last block filled from.
  wchar_t* m_free = nullptr;
  size_t m_freeLength = 0;
};
