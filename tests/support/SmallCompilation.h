#pragma once
#include <sys/time.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/CompilationTestItem.h"
#include "support/TestCompilation.h"

// A compilation of a few folders and files whose data lists chain every file, in the order they
// were added; every item carries the same time. It can write the same tree to disk, for
// comparing what readers extract.
class SmallCompilation {
 public:
  static constexpr std::time_t kItemTime = 1400000000;

  SmallCompilation() : root(CompilationTestItem::Folder(L"")) {
    SetTime(*root);
    compilation.rootItem = root.get();
  }

  CompilationTestItem* AddFolder(CompilationTestItem* parent, const std::wstring& name) {
    CompilationTestItem* folder = parent->Add(CompilationTestItem::Folder(name));
    SetTime(*folder);
    return folder;
  }
  CompilationTestItem* AddFile(CompilationTestItem* parent, const std::wstring& name, int64_t size) {
    CompilationTestItem* file = parent->Add(CompilationTestItem::File(name, size));
    SetTime(*file);
    if (m_files.empty()) {
      compilation.dataListA = file;
    } else {
      m_files.back()->next = file;
    }
    m_files.push_back(file);
    return file;
  }

  // A root with one file and a folder holding two more, the last of them empty.
  static std::unique_ptr<SmallCompilation> Standard() {
    auto made = std::make_unique<SmallCompilation>();
    made->AddFile(made->root.get(), L"readme.txt", 100);
    made->dataFolder = made->AddFolder(made->root.get(), L"data");
    made->AddFile(made->dataFolder, L"block.bin", 70000);
    made->AddFile(made->dataFolder, L"empty", 0);
    return made;
  }

  void WriteTo(const std::filesystem::path& folder) const { WriteChildren(*root, folder); }

  const std::vector<CompilationTestItem*>& Files() const { return m_files; }

  std::unique_ptr<CompilationTestItem> root;
  TestCompilation compilation;
  // The folder "data" of the standard compilation.
  CompilationTestItem* dataFolder = nullptr;

 private:
  // The names of these compilations are ASCII.
  static std::string AsciiName(const std::wstring& name) {
    std::string narrow;
    for (wchar_t character : name) narrow.push_back(static_cast<char>(character));
    return narrow;
  }

  static void SetTime(CompilationTestItem& item) {
    const std::time_t time = kItemTime;
    localtime_r(&time, &item.time);
  }

  static void WriteChildren(CompilationTestItem& folder, const std::filesystem::path& path) {
    std::filesystem::create_directories(path);
    for (CFileSystemItem* child : folder.children) {
      auto* item = dynamic_cast<CompilationTestItem*>(child);
      const std::filesystem::path childPath = path / AsciiName(item->displayName);
      if (item->folder) {
        WriteChildren(*item, childPath);
        continue;
      }
      {
        std::ofstream out(childPath, std::ios::binary);
        for (int64_t offset = 0; offset < item->size; ++offset)
          out.put(static_cast<char>(CompilationTestItem::DataByte(offset)));
      }
      const timeval times[2] = {{kItemTime, 0}, {kItemTime, 0}};
      utimes(childPath.c_str(), times);
    }
  }

  std::vector<CompilationTestItem*> m_files;
};
