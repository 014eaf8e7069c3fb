#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/PathArena.h"

namespace {

// Paths that fill several blocks, end exactly at a block's end, and outgrow a block, so that
// every way a copy can be placed is taken; each must read back whole after the arenas merge.
TEST(PathArenaTest, PathsStayIntactAcrossBlocksAndAfterAbsorbing) {
  std::vector<std::wstring> paths;
  for (int index = 0; index < 3000; ++index) paths.push_back(L"folder/file_" + std::to_wstring(index));
  paths.push_back(std::wstring(4095, L'a'));
  paths.push_back(std::wstring(4096, L'b'));
  paths.push_back(std::wstring(10000, L'c'));
  paths.push_back(L"");
  paths.push_back(L"after the long ones");

  PathArena kept;
  PathArena worker;
  std::vector<const wchar_t*> stored;
  for (size_t index = 0; index < paths.size(); ++index) {
    stored.push_back((index % 2 ? worker : kept).Store(paths[index]));
  }
  kept.Absorb(std::move(worker));
  worker = PathArena();

  for (size_t index = 0; index < paths.size(); ++index) EXPECT_EQ(stored[index], paths[index]) << index;
}

}  // namespace
