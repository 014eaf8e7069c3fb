#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/MemoryFile.h"
#include "support/TestFileItem.h"
#include "udfgen/IVexaFileSystemExtension.h"

// A folder or file of a test compilation, named in both name spaces: 8-bit (characters above
// 0x7F become '_') and 16-bit big-endian UTF-16, where characters above U+FFFF become surrogate
// pairs. A file's data is the pattern DataByte over its size. It counts the name buffers it
// lends that are not given back.
class CompilationTestItem : public TestFileItem {
 public:
  static uint8_t DataByte(int64_t offset) { return static_cast<uint8_t>(offset * 7 + offset / 509 + 1); }

  static std::unique_ptr<CompilationTestItem> Folder(const std::wstring& name) {
    auto item = std::make_unique<CompilationTestItem>(name);
    item->folder = true;
    return item;
  }
  static std::unique_ptr<CompilationTestItem> File(const std::wstring& name, int64_t size) {
    auto item = std::make_unique<CompilationTestItem>(name);
    item->size = size;
    return item;
  }

  explicit CompilationTestItem(const std::wstring& name)
      : m_narrow(Narrow(name)),
        m_wide(BigEndianUtf16(name)),
        m_narrowBuffer(m_narrow.c_str()),
        m_wideBuffer(m_wide.data(), static_cast<uint32_t>(m_wide.size()), 1) {
    displayName = name;
  }

  bool folder = false;
  CFileItem* next = nullptr;
  int dataState = kNewData;
  // The block where the data must begin when dataState is kNewDataAtRequiredStart.
  int32_t fixedStartBlock = -1;
  IVexaFileSystemExtension* extension = nullptr;
  // Hands out a 16-bit name of these bytes instead of the item's own.
  std::unique_ptr<CConstFileSystemNameBuffer> wideNameOverride;
  bool withoutWideName = false;
  int lentNames = 0;

  CFileSystemNameBuffer* GetNameBuffer(uint32_t selector) override {
    CFileSystemNameBuffer* name = nullptr;
    if (selector == 0) name = &m_narrowBuffer;
    if (selector == 1 && !withoutWideName) {
      name = wideNameOverride ? static_cast<CFileSystemNameBuffer*>(wideNameOverride.get()) : &m_wideBuffer;
    }
    if (name) ++lentNames;
    return name;
  }
  void ReleaseNameBuffer(uint32_t) override { --lentNames; }
  CFileItem* GetFileItem() override { return folder ? nullptr : this; }
  CFileItem* GetNext() override { return next; }
  int GetDataState(uint32_t* start) override {
    if (start) *start = static_cast<uint32_t>(fixedStartBlock);
    return dataState;
  }
  int32_t GetFixedStartBlock() override { return fixedStartBlock; }
  IVexaFileSystemExtension* GetExtension(uint32_t type) override {
    return extension && extension->GetType() == type ? extension : nullptr;
  }
  PFile* OpenData() override {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (size_t offset = 0; offset < bytes.size(); ++offset) bytes[offset] = DataByte(static_cast<int64_t>(offset));
    return new MemoryFile(std::move(bytes));
  }

  CompilationTestItem* Add(std::unique_ptr<CompilationTestItem> child) {
    CompilationTestItem* added = child.get();
    children.push_back(added);
    m_owned.push_back(std::move(child));
    return added;
  }

  static std::vector<uint8_t> BigEndianUtf16(const std::wstring& text) {
    std::vector<uint8_t> bytes;
    auto put = [&bytes](uint32_t unit) {
      bytes.push_back(static_cast<uint8_t>(unit >> 8));
      bytes.push_back(static_cast<uint8_t>(unit));
    };
    for (wchar_t character : text) {
      const auto code = static_cast<uint32_t>(character);
      if (code > 0xFFFF) {
        put(0xD800 + ((code - 0x10000) >> 10));
        put(0xDC00 + ((code - 0x10000) & 0x3FF));
      } else {
        put(code);
      }
    }
    return bytes;
  }

 private:
  static std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t character : text) narrow.push_back(character < 0x80 ? static_cast<char>(character) : '_');
    return narrow;
  }

  std::string m_narrow;
  std::vector<uint8_t> m_wide;
  CConstFileSystemNameBuffer m_narrowBuffer;
  CConstFileSystemNameBuffer m_wideBuffer;
  std::vector<std::unique_ptr<CompilationTestItem>> m_owned;
};
