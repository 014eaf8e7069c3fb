#include "kelvane/services/CContentHashGeneratorSHA1.h"

#include <new>

namespace KVLDRMServices {

void CContentHashGeneratorSHA1::Init() {
  m_sha1.Restart();
  m_byteCount = 0;
  m_initialised = true;
}

void CContentHashGeneratorSHA1::Update(const void* data, uint32_t length) {
  if (!m_initialised) Init();
  if (length == 0 || !data) return;
  m_byteCount += length;
  m_sha1.Update(static_cast<const CryptoPP::byte*>(data), length);
}

bool CContentHashGeneratorSHA1::Final(uint8_t out[20]) {
  if (!out || !m_initialised || m_byteCount == 0) return false;
  m_sha1.Final(out);
  m_initialised = false;
  return true;
}

IContentHashGeneratorSHA1* CreateContentHashGeneratorSHA1() {
  return new (std::nothrow) CContentHashGeneratorSHA1();
}

}  // namespace KVLDRMServices
