#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "udfgen/CTransferWriteItem.h"

// A transfer write item whose worker writes a known byte pattern in pieces of the given sizes
// (repeated until the total is reached), and that can raise errors on the worker thread.
class PatternItem : public CTransferWriteItem {
 public:
  static uint8_t PatternByte(uint64_t offset) { return static_cast<uint8_t>(offset * 131 + offset / 251 + 7); }
  static std::vector<uint8_t> Pattern(uint64_t total);

  PatternItem(uint64_t total, std::vector<uint32_t> pieceSizes);
  ~PatternItem() override { End(); }

  // Called on the worker before the piece that starts at the given offset.
  std::function<void(uint64_t offset)> beforePiece;

  CTransferItem* GetNextItem() override { return nullptr; }
  int SetPreGap(uint32_t) override { return 0; }
  int GenerateData(uint32_t mode) override;

  // True once a write of the worker was refused because the transfer stopped.
  bool WriteWasStopped() const { return m_writeStopped; }

 private:
  uint64_t m_total;
  std::vector<uint32_t> m_pieceSizes;
  std::vector<uint8_t> m_pattern;
  std::atomic<bool> m_writeStopped{false};
};
