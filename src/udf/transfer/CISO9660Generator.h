#pragma once
#include <cstdint>
#include <memory>

#include "portable/CriticalSection.h"
#include "portable/SingleLock.h"
#include "udfgen/CGenerator.h"
#include "udfgen/IDataTrack.h"
#include "udfgen/IGeneratorHost.h"

// Taken for the whole of every generator's prepare, so that the prepares of a process run one
// at a time; it lives until the library unloads.
CriticalSection& GetGeneratorPrepareLock();

// The generator the host drives: it prepares its embedded transfer item, couples the host's
// secondary generator (whose first item follows ours in the chain, or is listed apart) and hands
// out the items to read. Item is the transfer item type, which answers Prepare, Reset,
// SetTrackTotal, QueryCompilation, Notify and SetUpSecurity.
template <class Item>
class CISO9660Generator : public CGenerator {
 public:
  enum State : uint32_t { kNew = 0, kChained = 1, kListedApart = 2 };

  CISO9660Generator() = default;
  CISO9660Generator(const CISO9660Generator&) = delete;
  CISO9660Generator& operator=(const CISO9660Generator&) = delete;
  // The host ends every started item first.
  ~CISO9660Generator() override = default;

  int Prepare(CProgress* progress, IGeneratorHost* host, uint32_t word,
              RecorderList* recorders) override;
  int ForwardSecondary(uint32_t word1, uint32_t word2, uint32_t word3, uint32_t word4,
                       uint32_t word5, uint32_t) override {
    if (!m_secondaryHost) return 0;
    return m_secondaryHost->ForwardSecondary(word1, word2, word3, word4, word5,
                                             m_state != kChained ? 1 : 0);
  }
  int QuerySecondary(uint32_t word) override {
    return m_secondaryHost ? m_secondaryHost->QuerySecondary(word) : 0;
  }
  int GetState() override { return static_cast<int>(m_state); }
  IDataTrack* GetDataTrack() override { return m_dataTrack.get(); }
  // Chained: ours is item 0. Otherwise the secondary's first item comes first.
  CTransferItem* GetTransferItem(uint32_t index) override {
    if (m_state == kChained) return index == 0 ? &m_item : nullptr;
    if (index == 0) return m_secondaryHost ? m_secondaryHost->GetTransferItem(0) : nullptr;
    return index == 1 ? &m_item : nullptr;
  }
  int QuerySecondaryFlag() override {
    return m_secondaryHost ? m_secondaryHost->QuerySecondaryFlag() : 0;
  }
  // Releases the layout; the state stays.
  void Abort() override {
    m_item.Reset(0);
    if (m_secondaryHost) m_secondaryHost->Abort();
  }
  void SetOption(uint32_t word) override {
    m_item.QueryCompilation(word);
    if (m_secondaryHost) m_secondaryHost->SetOption(word);
  }
  void Notify() override { m_item.Notify(); }
  int SetUpSecurity() override { return m_item.SetUpSecurity(); }

  Item& GetItem() { return m_item; }

 private:
  void PrepareSecondary(CProgress* progress, IGeneratorHost* host, uint32_t word,
                        RecorderList* recorders, ICompilation* compilation);
  void PrepareAgainWithTotals(CProgress* progress, IGeneratorHost* host, ICompilation* compilation,
                              RecorderList* recorders);
  void PrepareItem(CProgress* progress, ICompilation* compilation, RecorderList* recorders);
  void KeepDataTrack(IGeneratorHost* host);

  Item m_item;
  State m_state = kNew;
  IGeneratorHost* m_secondaryHost = nullptr;
  std::unique_ptr<IDataTrack> m_dataTrack;
};

namespace generator_detail {

constexpr uint32_t kPrepareWithTotalsOption = 30;
constexpr uint32_t kMostLengthWords = 100;
constexpr int kNoCompilation = -1;
constexpr int kNoRecord = -1;

// The blocks of the item's tracks: length words 1 to LengthCount.
uint64_t SumOwnLengths(const TrackInfoRecord& record);
// The blocks of every item of a chain: each record's words from word 0 up to the first 0.
uint64_t SumChainLengths(CTransferItem* first);

}  // namespace generator_detail

// Failures inside travel to the top as integer codes, where the layout is dropped.
template <class Item>
int CISO9660Generator<Item>::Prepare(CProgress* progress, IGeneratorHost* host, uint32_t word,
                                     RecorderList* recorders) {
  SingleLock lock(&GetGeneratorPrepareLock());
  try {
    m_state = kChained;
    if (!host) throw generator_detail::kNoCompilation;
    m_secondaryHost = host->GetSecondaryHost();
    ICompilation* compilation = host->GetCompilation();
    if (!compilation) throw generator_detail::kNoCompilation;
    PrepareItem(progress, compilation, recorders);
    if (m_secondaryHost) PrepareSecondary(progress, host, word, recorders, compilation);
    KeepDataTrack(host);
    return 0;
  } catch (int code) {
    Abort();
    return code;
  }
}

template <class Item>
void CISO9660Generator<Item>::PrepareItem(CProgress* progress, ICompilation* compilation,
                                          RecorderList* recorders) {
  if (int code = m_item.Prepare(progress, compilation, recorders)) throw code;
}

template <class Item>
void CISO9660Generator<Item>::PrepareSecondary(CProgress* progress, IGeneratorHost* host,
                                               uint32_t word, RecorderList* recorders,
                                               ICompilation* compilation) {
  if (int code = m_secondaryHost->Prepare(progress, m_secondaryHost, word, recorders)) throw code;
  if (host->QueryOption(generator_detail::kPrepareWithTotalsOption))
    PrepareAgainWithTotals(progress, host, compilation, recorders);
  if (host->WantsSeparateTracks()) {
    m_state = kListedApart;
  } else {
    m_item.AppendItem(m_secondaryHost->GetTransferItem(0));
  }
}

template <class Item>
void CISO9660Generator<Item>::PrepareAgainWithTotals(CProgress* progress, IGeneratorHost* host,
                                                     ICompilation* compilation,
                                                     RecorderList* recorders) {
  TrackInfoRecord record;
  InitTrackInfoRecord(&record);
  if (m_item.GetTrackInfo(&record) != 0) throw generator_detail::kNoRecord;
  host->SetGeneratedLength(generator_detail::SumOwnLengths(record), 0);
  m_item.SetTrackTotal(
      static_cast<uint32_t>(generator_detail::SumChainLengths(host->GetTransferItem(0))));
  m_item.Reset(0);
  PrepareItem(progress, compilation, recorders);
}

template <class Item>
void CISO9660Generator<Item>::KeepDataTrack(IGeneratorHost* host) {
  if (!m_secondaryHost) return;
  IDataTrack* secondaryTrack = m_secondaryHost->GetDataTrack();
  if (!secondaryTrack) return;
  m_dataTrack.reset(secondaryTrack->Clone());
  if (!m_dataTrack) return;
  if (host->WantsSeparateTracks()) {
    m_dataTrack->SetTitle(L"Data Track", L"", 0, 0);
  } else {
    m_dataTrack->SetTitleEx(L"Data Track", L"", 0, 0, 0);
  }
}
