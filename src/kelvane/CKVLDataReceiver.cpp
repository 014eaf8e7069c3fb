#include "kelvane/CKVLDataReceiver.h"

#include <algorithm>

#include "kelvane/IKVLRedundancyFeed.h"
#include "kelvane/services/CContentHashGeneratorAESHash.h"
#include "kelvane/services/CContentHashGeneratorSHA1.h"
#include "kelvane/services/IContentEncryption.h"

namespace udf {

namespace {

// Bounds the receiver's own buffer whatever size the writer hands over.
constexpr uint64_t kChunkBlocks = 128;
constexpr uint64_t kMaxHashUpdate = 1u << 30;

void Wipe(std::vector<uint8_t>& bytes) {
  std::fill(bytes.begin(), bytes.end(), uint8_t{0});
  bytes.clear();
}

template <typename Hash>
void UpdateHash(Hash& hash, const uint8_t* data, uint64_t length) {
  while (length > 0) {
    const uint64_t piece = std::min(length, kMaxHashUpdate);
    hash.Update(data, static_cast<uint32_t>(piece));
    data += piece;
    length -= piece;
  }
}

}  // namespace

CKVLDataReceiver::CKVLDataReceiver(IDataReceiver* downstream, uint64_t blockSize,
                                   const KVLContentEncryptions& encryptions, bool signedImage,
                                   IKVLRedundancyFeed* redundancy)
    : m_downstream(downstream),
      m_blockSize(blockSize),
      m_encryptions(encryptions),
      m_redundancy(redundancy) {
  if (signedImage) {
    m_imageHash.reset(KVLDRMServices::CreateContentHashGeneratorSHA1());
    if (m_imageHash) m_imageHash->Init();
  }
}

CKVLDataReceiver::CKVLDataReceiver(IDataReceiver* downstream, const CKVLDataReceiver& model)
    : m_downstream(downstream), m_blockSize(model.m_blockSize), m_encryptions(model.m_encryptions) {}

CKVLDataReceiver::~CKVLDataReceiver() {
  // An open tail is plaintext of a protected file: it dies here rather than going out.
  Wipe(m_pending);
}

bool CKVLDataReceiver::Close() const { return !InFile(); }

bool CKVLDataReceiver::Forward(const uint8_t* data, uint64_t length) {
  if (m_imageHash) UpdateHash(*m_imageHash, data, length);
  // Reliability data computed without these bytes would not repair them.
  if (m_redundancy && !m_redundancy->AddData(data, length)) return false;
  return m_downstream && m_downstream->Receive(data, static_cast<int64_t>(length));
}

bool CKVLDataReceiver::EncryptAndForward(const uint8_t* data, uint64_t length) {
  const uint8_t* out = data;
  if (m_current) {
    m_work.assign(data, data + length);
    const auto firstSector = static_cast<uint32_t>(static_cast<int64_t>(m_position) /
                                                   static_cast<int64_t>(m_blockSize));
    const auto count = static_cast<uint32_t>(length / m_blockSize);
    if (!m_current->Encrypt(firstSector, m_work.data(), count)) return false;
    out = m_work.data();
  }
  m_position += length;
  if (m_fileHash) UpdateHash(*m_fileHash, out, length);
  return Forward(out, length);
}

bool CKVLDataReceiver::ProcessBlocks(const uint8_t* data, uint64_t length) {
  const uint64_t chunk = kChunkBlocks * m_blockSize;
  while (length > 0) {
    const uint64_t piece = std::min(length, chunk);
    if (!EncryptAndForward(data, piece)) return false;
    data += piece;
    length -= piece;
  }
  return true;
}

bool CKVLDataReceiver::Receive(const void* data, int64_t length) {
  if (length < 0 || (length > 0 && !data)) return false;
  auto bytes = static_cast<const uint8_t*>(data);
  auto remaining = static_cast<uint64_t>(length);
  if (!InFile()) return Forward(bytes, remaining);

  if (m_pending.size() + remaining < m_blockSize) {
    m_pending.insert(m_pending.end(), bytes, bytes + remaining);
    return true;
  }
  if (!m_pending.empty()) {
    const uint64_t taken = m_blockSize - m_pending.size();
    m_pending.insert(m_pending.end(), bytes, bytes + taken);
    const bool sent = ProcessBlocks(m_pending.data(), m_blockSize);
    Wipe(m_pending);
    FinishFile();
    if (!sent) return false;
    bytes += taken;
    remaining -= taken;
  }
  if (!m_blockMode) return remaining == 0 || Forward(bytes, remaining);

  const uint64_t whole = remaining / m_blockSize * m_blockSize;
  const bool sent = whole == 0 || ProcessBlocks(bytes, whole);
  if (sent) m_pending.assign(bytes + whole, bytes + remaining);
  return sent;
}

bool CKVLDataReceiver::BeginFile(uint8_t passwordFlag, uint8_t accessMode,
                                 std::vector<uint8_t>* digestTarget, uint64_t position) {
  if (InFile() || m_blockSize != kBlockSize) return false;
  KVLDRMServices::IContentEncryption* encryption = nullptr;
  if (passwordFlag && accessMode == 1) {
    encryption = m_encryptions.furtherAndPassword;
  } else if (passwordFlag) {
    encryption = m_encryptions.password;
  } else if (accessMode == 1) {
    encryption = m_encryptions.further;
  }
  // The file table marks such a file encrypted; written in the clear it would be readable by
  // anyone while the disc claims otherwise.
  const bool encrypted = passwordFlag || accessMode == 1;
  if (encrypted && !encryption) return false;

  std::unique_ptr<KVLDRMServices::IContentHashGeneratorAESHash> fileHash;
  if (digestTarget) {
    fileHash.reset(KVLDRMServices::CreateContentHashGeneratorAESHash());
    if (!fileHash) return false;
    fileHash->Init();
  }
  m_position = position;
  m_blockMode = true;
  m_digestTarget = digestTarget;
  m_fileHash = std::move(fileHash);
  m_current = encryption;
  return true;
}

bool CKVLDataReceiver::EndFile() {
  m_blockMode = false;
  FinishFile();
  return true;
}

void CKVLDataReceiver::FinishFile() {
  if (InFile()) return;
  if (m_fileHash && m_digestTarget) {
    m_digestTarget->assign(16, 0);
    m_fileHash->Final(m_digestTarget->data());
  }
  m_fileHash.reset();
  m_digestTarget = nullptr;
  m_current = nullptr;
}

const std::vector<uint8_t>& CKVLDataReceiver::GetImageDigest() {
  if (m_imageHash) {
    m_imageDigest.assign(20, 0);
    m_imageHash->Final(m_imageDigest.data());
    m_imageHash.reset();
  } else if (m_imageDigest.size() != 20) {
    m_imageDigest.assign(20, 0);
  }
  return m_imageDigest;
}

}  // namespace udf
