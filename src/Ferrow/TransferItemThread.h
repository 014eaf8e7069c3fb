#pragma once
#include "vexaerr/WorkerThread.h"

class CTransferWriteItem;

// The worker that runs a transfer write item's production.
class TransferItemThread : public WorkerThread {
 public:
  explicit TransferItemThread(CTransferWriteItem* owner);

  void Notify() override;
  uint32_t GetExitValue() override;
  const wchar_t* GetName() override;
  uint32_t Run() override;

 private:
  CTransferWriteItem* m_owner;
};
