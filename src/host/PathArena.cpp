#include "host/PathArena.h"

#include <algorithm>
#include <iterator>

const wchar_t* PathArena::Store(std::wstring_view path) {
  const size_t length = path.size() + 1;
  wchar_t* copy;
  if (length > kBlockLength) {
    // A long path gets a block of its own, so the current block's free part is kept for later.
    copy = m_blocks.emplace_back(std::make_unique_for_overwrite<wchar_t[]>(length)).get();
  } else {
    if (length > m_freeLength) {
      m_free = m_blocks.emplace_back(std::make_unique_for_overwrite<wchar_t[]>(kBlockLength)).get();
      m_freeLength = kBlockLength;
    }
    copy = m_free;
    m_free += length;
    m_freeLength -= length;
  }
  std::ranges::copy(path, copy);
  copy[path.size()] = L'\0';
  return copy;
}

void PathArena::Absorb(PathArena&& other) {
  std::ranges::move(other.m_blocks, std::back_inserter(m_blocks));
  other.m_blocks.clear();
  other.m_free = nullptr;
  other.m_freeLength = 0;
}
