#include "kelvane/services/CConsumerMailbox.h"

#include <string.h>

#include <cstring>

CConsumerMailbox::CConsumerMailbox() = default;

CConsumerMailbox::~CConsumerMailbox() { explicit_bzero(m_area.data(), m_area.size()); }

int CConsumerMailbox::Close() {
  std::lock_guard lock(m_lock);
  explicit_bzero(m_area.data(), m_area.size());
  m_pendingRequest = 0;
  m_replyLength = 0;
  return 1;
}

int CConsumerMailbox::PostRequest(uint32_t count) {
  if (count == 0 || count > kAreaSize) return 0;
  std::lock_guard lock(m_lock);
  m_pendingRequest = count;
  return 1;
}

int CConsumerMailbox::WaitForReply(uint8_t* destination) {
  m_replySignal.Wait(platform::kInfinite);
  std::lock_guard lock(m_lock);
  if (m_replyLength == 0) return 0;
  std::memcpy(destination, m_area.data(), m_replyLength);
  explicit_bzero(m_area.data(), m_replyLength);
  m_pendingRequest = 0;
  m_replyLength = 0;
  return 1;
}

int CConsumerMailbox::PeekRequest(uint32_t* count) {
  m_lock.lock();
  if (m_pendingRequest == 0) {
    m_lock.unlock();
    return 0;
  }
  *count = m_pendingRequest;
  return 1;
}

int CConsumerMailbox::Reply(const uint8_t* source) {
  m_replyLength = m_pendingRequest;
  m_pendingRequest = 0;
  std::memcpy(m_area.data(), source, m_replyLength);
  m_replySignal.Release(1);
  m_lock.unlock();
  return 1;
}

int CConsumerMailbox::RefuseRequest() {
  m_pendingRequest = 0;
  m_replyLength = 0;
  m_replySignal.Release(1);
  m_lock.unlock();
  return 1;
}

int CConsumerMailbox::Abort() {
  std::lock_guard lock(m_lock);
  m_pendingRequest = 0;
  m_replyLength = 0;
  m_replySignal.Release(1);
  return 1;
}
