/*
 * Lets a producer that pushes data be read in pieces. Start creates a worker thread that runs
 * GenerateData through RunProduction; Write, called from there, copies into the buffer that the
 * current Read has lent and waits for another when it is full. Two semaphores pass the buffer
 * across: m_ready gives it to the worker, m_done gives it back. Start must come before the first
 * Read, and End stops and joins the worker and takes over its errors.
 */
#include "udfgen/CTransferWriteItem.h"

#include <algorithm>
#include <cstring>

#include "Ferrow/CSetName.h"
#include "Ferrow/CTransferError.h"
#include "Ferrow/Semaphore.h"
#include "Ferrow/TransferItemThread.h"
#include "platform/KernelObject.h"
#include "vexaerr/CVexaErrorList.h"

CTransferWriteItem::CTransferWriteItem() = default;

// Only this class's own part is ended here; items whose production reaches their own members
// end the transfer in their own destructor.
CTransferWriteItem::~CTransferWriteItem() {
  if (m_thread) CTransferWriteItem::End();
}

const wchar_t* CTransferWriteItem::GetName() { return m_name; }

int CTransferWriteItem::Start() {
  if (m_thread) return -1;
  m_thread = CreateWorkerThread();
  // Both counts begin at 0, so the worker waits until a Read lends its buffer, and that Read waits
  // until the worker hands it back.
  m_ready = std::make_unique<Semaphore>(0, 1);
  m_done = std::make_unique<Semaphore>(0, 1);
  m_stop = 0;
  m_holding = 0;
  if (uint32_t failure = m_thread->StartThread(0xFFFFFFFF)) {
    // Without a worker no read could ever be answered: fail here instead.
    ReleaseWorkerObjects();
    m_stop = 1;
    ERRAdd(CTransferError(L"CTransferWriteItem", __LINE__, -1, static_cast<int32_t>(failure)));
    return -1;
  }
  return 0;
}

int CTransferWriteItem::Read(void* buffer, uint32_t length, uint32_t* count) {
  if (!buffer && length > 0) return -1;
  if (!m_stop && m_thread) {
    // The window is described before m_ready is raised, because the worker uses these fields as
    // soon as it gets the count.
    m_window = buffer;
    m_windowLength = length;
    m_windowFilled = 0;
    m_ready->Unlock();
    // Raised when the window is full or when production ends. In the second case the count is
    // short: 500 bytes produced for a request of 2048 answer 0 with a count of 500.
    m_done->Lock(platform::kInfinite);
    if (count) *count = m_windowFilled;
    return 0;
  }
  if (!m_zeroFill) return -1;
  if (length > 0) std::memset(buffer, 0, length);
  if (count) *count = length;
  return 0;
}

int CTransferWriteItem::End() {
  // Set before the wake-up. A worker that filled its last window and waits for another then sees
  // that full window with room 0, copies nothing, and is refused at its next LendWindow.
  m_stop = 1;
  if (m_ready) m_ready->Unlock();
  if (m_thread) {
    // The worker must have ended before its error list is copied, and both must happen before the
    // thread and the semaphores are destroyed.
    m_thread->WaitForThreadEnd(platform::kInfinite, false);
    m_thread->GetErrorList().CopyErrorsTo(ERRMyList());
  }
  ReleaseWorkerObjects();
  return 0;
}

int CTransferWriteItem::WriteImageToPFile(CProgress* progress, uint32_t word1, uint32_t word2,
                                          uint32_t word3, uint32_t word4, uint32_t word5) {
  if (!CanWriteToPFile()) return 0;
  CSetName namingProgress(progress, this);
  return WriteToPFile(&namingProgress, word1, word2, word3, word4, word5);
}

void CTransferWriteItem::SetZeroFillAfterEnd(uint8_t flag) { m_zeroFill = flag; }

int CTransferWriteItem::Write(const void* data, uint32_t length) {
  const auto* next = static_cast<const uint8_t*>(data);
  uint32_t remaining = length;
  void* window = nullptr;
  uint32_t room = 0;
  while (remaining > 0 && LendWindow(&window, &room)) {
    uint32_t step = std::min(room, remaining);
    // A Read of length 0 lends no room: nothing is copied, yet ReturnWindow must still run to
    // release that Read.
    if (step > 0) std::memcpy(window, next, step);
    ReturnWindow(step);
    next += step;
    remaining -= step;
  }
  return remaining > 0 ? -1 : 0;
}

bool CTransferWriteItem::LendWindow(void** space, uint32_t* room) {
  if (m_stop) return false;
  // m_ready is taken once per Read, however many writes fill its buffer. After a write of 1000
  // bytes into a window of 2048, the next write goes on at offset 1000 without waiting.
  if (!m_holding) {
    m_ready->Lock(platform::kInfinite);
    m_holding = 1;
  }
  *space = static_cast<uint8_t*>(m_window) + m_windowFilled;
  *room = m_windowLength - m_windowFilled;
  return true;
}

void CTransferWriteItem::ReturnWindow(uint32_t filled) {
  m_windowFilled += filled;
  if (m_windowFilled == m_windowLength) {
    m_holding = 0;
    m_done->Unlock();
  }
}

const wchar_t* CTransferWriteItem::GetTypeName() { return L"CTransferItem"; }

int CTransferWriteItem::WriteToPFile(CProgress*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
  return 1;
}

int CTransferWriteItem::SetNameFrom(CItem* item) {
  if (item) SetName(item->GetName());
  return 0;
}

int CTransferWriteItem::RunProduction() {
  int result = GenerateData(0);
  // Set before m_done is raised, so that the reader woken here does not wait for a finished worker
  // on its next call.
  m_stop = 1;
  if (m_done) m_done->Unlock();
  return result;
}

wchar_t* CTransferWriteItem::GetNameBuffer() { return m_name; }

void CTransferWriteItem::SetName(const wchar_t* name) {
  if (!name) return;
  size_t length = 0;
  while (length < kNameLength - 1 && name[length] != 0) ++length;
  std::copy(name, name + length, m_name);
  m_name[length] = 0;
  m_name[kNameLength - 1] = 0;
}

std::unique_ptr<TransferItemThread> CTransferWriteItem::CreateWorkerThread() {
  return std::make_unique<TransferItemThread>(this);
}

void CTransferWriteItem::ReleaseWorkerObjects() {
  m_thread.reset();
  m_ready.reset();
  m_done.reset();
}
