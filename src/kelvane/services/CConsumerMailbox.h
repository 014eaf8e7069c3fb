#pragma once
#include <array>
#include <cstdint>
#include <mutex>

#include "platform/KernelSemaphore.h"

// A single-slot request and reply channel between one consuming thread, which asks for bytes,
// and one serving thread, which answers each request once: with bytes, a refusal or an abort.
class CConsumerMailbox {
 public:
  static constexpr uint32_t kAreaSize = 4096;

  CConsumerMailbox();
  ~CConsumerMailbox();
  CConsumerMailbox(const CConsumerMailbox&) = delete;
  CConsumerMailbox& operator=(const CConsumerMailbox&) = delete;

  // The owner calls it when no thread uses the mailbox any more; the area is wiped, since the
  // bytes it carried may become key material.
  int Close();

  // Consumer side. 0 for a count of 0 or above the area's size.
  int PostRequest(uint32_t count);
  // Consumer side. 1 with the replied bytes copied; 0 on a refusal or an abort.
  int WaitForReply(uint8_t* destination);

  // Serving side. 1 with the count when a request is pending: the mailbox then stays locked
  // until exactly one Reply or RefuseRequest on the same thread.
  int PeekRequest(uint32_t* count);
  int Reply(const uint8_t* source);
  int RefuseRequest();
  // Serving side, at any time: a waiting consumer gets an empty reply.
  int Abort();

 private:
  std::mutex m_lock;
  platform::KernelSemaphore m_replySignal{0, 1};
  uint32_t m_pendingRequest = 0;
  uint32_t m_replyLength = 0;
  std::array<uint8_t, kAreaSize> m_area{};
};
