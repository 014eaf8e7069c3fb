/*
 * Runs the owner's RunProduction between registering and unregistering the thread, and answers its
 * result. The owner is held by plain pointer and must outlive the run.
 */
#include "Ferrow/TransferItemThread.h"

#include "udfgen/CTransferWriteItem.h"

TransferItemThread::TransferItemThread(CTransferWriteItem* owner) : WorkerThread(nullptr), m_owner(owner) {}

void TransferItemThread::Notify() {}

uint32_t TransferItemThread::GetExitValue() { return WorkerThread::GetExitValue(); }

const wchar_t* TransferItemThread::GetName() { return L""; }

uint32_t TransferItemThread::Run() {
  RegisterWorkerThread(this);
  int result = m_owner->RunProduction();
  UnRegisterWorkerThread(this);
  return static_cast<uint32_t>(result);
}
