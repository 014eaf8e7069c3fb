#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "udfgen/IDataTrack.h"
#include "udfgen/IGeneratorHost.h"

// A host track description that logs how it was named; its clones log into the same list.
class TestDataTrack : public IDataTrack {
 public:
  explicit TestDataTrack(std::vector<std::wstring>* log) : m_log(log) {}
  ~TestDataTrack() override { m_log->push_back(L"deleted"); }

  IDataTrack* Clone() override { return new TestDataTrack(m_log); }
  void SetTitle(const wchar_t* title, const wchar_t*, uint32_t, uint32_t) override {
    m_log->push_back(std::wstring(L"SetTitle ") + title);
  }
  void SetTitleEx(const wchar_t* title, const wchar_t*, uint32_t, uint32_t, uint32_t) override {
    m_log->push_back(std::wstring(L"SetTitleEx ") + title);
  }

 private:
  std::vector<std::wstring>* m_log;
};

// A host with scripted answers. As a generator (the secondary one, or the host's own items) it
// lists the items it is given, answers prepare with prepareAnswer and logs what it is asked.
class TestGeneratorHost : public IGeneratorHost {
 public:
  ICompilation* compilation = nullptr;
  IGeneratorHost* secondaryHost = nullptr;
  int prepareWithTotals = 0;
  int separateTracks = 0;
  std::vector<CTransferItem*> items;
  IDataTrack* dataTrack = nullptr;
  int prepareAnswer = 0;
  int forwardAnswer = 7;
  int secondaryFlag = 5;

  std::vector<std::string> calls;
  std::vector<uint64_t> generatedLengths;
  std::vector<uint32_t> forwardedFlags;
  std::vector<uint32_t> optionsSet;

  ICompilation* GetCompilation() override { return compilation; }
  IGeneratorHost* GetSecondaryHost() override { return secondaryHost; }
  int QueryOption(uint32_t option) override { return option == 30 ? prepareWithTotals : 0; }
  int WantsSeparateTracks() override { return separateTracks; }
  void SetGeneratedLength(uint64_t blocks, uint32_t) override { generatedLengths.push_back(blocks); }

  int Prepare(CProgress*, IGeneratorHost*, uint32_t, RecorderList*) override {
    calls.push_back("Prepare");
    return prepareAnswer;
  }
  int ForwardSecondary(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t flag) override {
    forwardedFlags.push_back(flag);
    return forwardAnswer;
  }
  int GetState() override { return 0; }
  IDataTrack* GetDataTrack() override { return dataTrack; }
  CTransferItem* GetTransferItem(uint32_t index) override {
    return index < items.size() ? items[index] : nullptr;
  }
  int QuerySecondaryFlag() override { return secondaryFlag; }
  void Abort() override { calls.push_back("Abort"); }
  void SetOption(uint32_t word) override { optionsSet.push_back(word); }
};
