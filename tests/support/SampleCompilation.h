#pragma once
#include <memory>
#include <string>
#include <vector>

#include "support/CompilationTestItem.h"

// A compilation with a folder, an empty folder inside it, files of 0, 1, 2047, 2048, 2049 and
// 5000 bytes, and a name with a character above U+FFFF. Every file is in data list A, in the
// order of the walk.
struct SampleCompilation {
  // 3 directories, the root among them, and 7 files.
  static constexpr uint64_t kDirectories = 3;
  static constexpr uint64_t kFiles = 7;

  SampleCompilation() : root(CompilationTestItem::Folder(L"root")) {
    CompilationTestItem* docs = root->Add(CompilationTestItem::Folder(L"docs"));
    files.push_back(docs->Add(CompilationTestItem::File(L"a.txt", 5000)));
    docs->Add(CompilationTestItem::Folder(L"empty"));
    for (const auto& [name, size] : std::vector<std::pair<std::wstring, int64_t>>{
             {L"zero", 0}, {L"one", 1}, {L"b2047", 2047}, {L"b2048", 2048}, {L"b2049", 2049},
             {L"\U0001F600 smile.txt", 10}}) {
      files.push_back(root->Add(CompilationTestItem::File(name, size)));
    }
    for (size_t index = 0; index + 1 < files.size(); ++index) files[index]->next = files[index + 1];
  }

  CFileItem* ListA() const { return files.front(); }

  std::unique_ptr<CompilationTestItem> root;
  std::vector<CompilationTestItem*> files;
};
