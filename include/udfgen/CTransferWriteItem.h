#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "udfgen/CTransferItem.h"

class Semaphore;
class TransferItemThread;

// A transfer item whose bytes a worker thread produces straight into the buffer of the host's
// pending read. Two semaphores couple the threads: a read publishes its buffer and releases
// "ready"; the worker fills the buffer and releases "done" when it is full or production ends.
class CTransferWriteItem : public CTransferItem {
 public:
  class CSetName;

  CTransferWriteItem();
  CTransferWriteItem(const CTransferWriteItem&) = delete;
  CTransferWriteItem& operator=(const CTransferWriteItem&) = delete;
  // Ends a transfer that is still running, so that no worker outlives its item. A derived item
  // whose production uses its own members must end the transfer in its own destructor.
  ~CTransferWriteItem() override;

  const wchar_t* GetName() override;
  // 0 when the worker runs; -1 when the item runs already or the worker could not start.
  int Start() override;
  int Read(void* buffer, uint32_t length, uint32_t* count) override;
  int End() override;
  int WriteImageToPFile(CProgress* progress, uint32_t word1, uint32_t word2, uint32_t word3,
                        uint32_t word4, uint32_t word5) override;

  virtual void SetZeroFillAfterEnd(uint8_t flag);
  // Worker side: copies data into the host's windows; -1 when the transfer stopped first.
  virtual int Write(const void* data, uint32_t length);
  virtual int GenerateData(uint32_t mode) = 0;
  virtual const wchar_t* GetTypeName();
  virtual int WriteToPFile(CProgress* progress, uint32_t word1, uint32_t word2, uint32_t word3,
                           uint32_t word4, uint32_t word5);
  virtual int SetNameFrom(CItem* item);
  virtual int RunProduction();
  virtual wchar_t* GetNameBuffer();

  // Keeps at most kNameLength - 1 characters.
  void SetName(const wchar_t* name);

  static constexpr uint32_t kNameLength = 160;

 protected:
  // The worker that Start runs; a seam for items that need another one.
  virtual std::unique_ptr<TransferItemThread> CreateWorkerThread();

  // Worker side, for producers that read their bytes straight into the host's window instead of
  // copying them there: the free part of the window (waiting for the host's next read when none
  // is held); false when the transfer stopped.
  bool LendWindow(void** space, uint32_t* room);
  // The first filled bytes of the space lent last are written; a full window goes to the host.
  void ReturnWindow(uint32_t filled);

 private:
  void ReleaseWorkerObjects();

  std::unique_ptr<TransferItemThread> m_thread;
  wchar_t m_name[kNameLength] = {};
  void* m_window = nullptr;
  uint32_t m_windowLength = 0;
  uint32_t m_windowFilled = 0;
  uint8_t m_zeroFill = 0;
  std::atomic<uint32_t> m_stop{0};
  uint32_t m_holding = 0;
  std::unique_ptr<Semaphore> m_ready;
  std::unique_ptr<Semaphore> m_done;
};
