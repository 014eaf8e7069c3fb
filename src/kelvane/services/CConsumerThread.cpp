#include "kelvane/services/CConsumerThread.h"

#include <system_error>

#include "kelvane/services/CConsumerMailbox.h"

CConsumerThread::CConsumerThread(CConsumerMailbox* mailbox) : m_mailbox(mailbox) {}

CConsumerThread::~CConsumerThread() { WaitForThread(); }

void CConsumerThread::WaitForThread() {
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

int CConsumerThread::Start() {
  if (m_thread.joinable()) return 0;
  try {
    m_thread = std::thread([this] {
      Run();
      SetFinished();
    });
  } catch (const std::system_error&) {
    return 0;
  }
  return 1;
}

int CConsumerThread::IsFinished() {
  std::lock_guard lock(m_guard);
  return m_finished ? 1 : 0;
}

int CConsumerThread::WaitUntilFinished() {
  m_completion.Wait(platform::kInfinite);
  WaitForThread();
  return 1;
}

int CConsumerThread::SetFinished() {
  {
    std::lock_guard lock(m_guard);
    m_finished = 1;
  }
  m_completion.Release(1);
  return 1;
}

uint32_t CConsumerThread::Run() {
  uint8_t byte = 0;
  for (;;) {
    m_mailbox->PostRequest(1);
    if (!m_mailbox->WaitForReply(&byte)) return 1;
  }
}
