#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "udf/model/IDataReceiver.h"

namespace KVLDRMServices {
class IContentEncryption;
class IContentHashGeneratorAESHash;
class IContentHashGeneratorSHA1;
}  // namespace KVLDRMServices

namespace udf {

class IKVLRedundancyFeed;

// The three content encryptions of a protected image, chosen per file by its flags: password
// only, further contribution only, both. Any may be absent.
struct KVLContentEncryptions {
  KVLDRMServices::IContentEncryption* password = nullptr;
  KVLDRMServices::IContentEncryption* further = nullptr;
  KVLDRMServices::IContentEncryption* furtherAndPassword = nullptr;
};

// Writes a protected image's structures downstream: the blocks of a protected file are
// encrypted and digested, every byte goes into the image digest (when the image is signed) and
// the reliability data, then on. Bytes outside files pass straight through.
//
// A file's last partial block waits until the padding behind it completes the block, so the
// file's extent must be followed by its padding through the same receiver; Close tells whether
// that held.
class CKVLDataReceiver : public IDataReceiver {
 public:
  // Protected files are encrypted in sectors of this many bytes, so no other block size works.
  static constexpr uint64_t kBlockSize = 2048;

  CKVLDataReceiver(IDataReceiver* downstream, uint64_t blockSize,
                   const KVLContentEncryptions& encryptions, bool signedImage,
                   IKVLRedundancyFeed* redundancy);
  // Same block size and encryptions as the template; no image digest, no reliability feed.
  CKVLDataReceiver(IDataReceiver* downstream, const CKVLDataReceiver& model);
  ~CKVLDataReceiver() override;
  CKVLDataReceiver(const CKVLDataReceiver&) = delete;
  CKVLDataReceiver& operator=(const CKVLDataReceiver&) = delete;

  bool Receive(const void* data, int64_t length) override;

  // False, with nothing changed, when the file cannot be written as its flags ask: a block
  // size other than the sectors' size, the encryption its flags select is missing, or the
  // previous file's last block is still open. digestTarget receives the file's 16-byte digest
  // once its last block went out.
  bool BeginFile(uint8_t passwordFlag, uint8_t accessMode, std::vector<uint8_t>* digestTarget,
                 uint64_t position);
  bool EndFile();

  // The SHA-1 of everything forwarded so far; taken once, later calls return the same bytes.
  // 20 zero bytes when the image is not signed.
  const std::vector<uint8_t>& GetImageDigest();

  // False when a file's last block is still waiting: its bytes were never sent and never will
  // be (they are wiped with the receiver, not forwarded in the clear).
  bool Close() const;

 private:
  bool ProcessBlocks(const uint8_t* data, uint64_t length);
  bool EncryptAndForward(const uint8_t* data, uint64_t length);
  bool Forward(const uint8_t* data, uint64_t length);
  void FinishFile();
  bool InFile() const { return m_blockMode || !m_pending.empty(); }

  IDataReceiver* m_downstream;
  std::vector<uint8_t> m_pending;
  bool m_blockMode = false;
  uint64_t m_blockSize;
  uint64_t m_position = 0;
  std::unique_ptr<KVLDRMServices::IContentHashGeneratorSHA1> m_imageHash;
  std::unique_ptr<KVLDRMServices::IContentHashGeneratorAESHash> m_fileHash;
  std::vector<uint8_t> m_imageDigest;
  std::vector<uint8_t>* m_digestTarget = nullptr;
  KVLContentEncryptions m_encryptions;
  KVLDRMServices::IContentEncryption* m_current = nullptr;
  IKVLRedundancyFeed* m_redundancy = nullptr;
  // Encryption happens here: the caller's bytes are const and may be a file's cache.
  std::vector<uint8_t> m_work;
};

}  // namespace udf
