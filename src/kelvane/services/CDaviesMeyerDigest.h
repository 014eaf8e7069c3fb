#pragma once
#include <cstdint>

namespace ByteAes {

// A 128-bit Davies-Meyer digest over AES-128 in the decryption direction: H = D_M(H) XOR H for
// each 16-byte block M, the block being the key. The message is padded with 0x80, zero bytes and
// its length in bits as a 64-bit big-endian number, which takes a further block when fewer than
// 8 bytes are left in the last one. The length is counted in 64 bits, so messages of 512 MiB
// and more (4 GiB and more among them) get their real length block.
class CDaviesMeyerDigest {
 public:
  explicit CDaviesMeyerDigest(const uint8_t iv[16]);
  ~CDaviesMeyerDigest();
  CDaviesMeyerDigest(const CDaviesMeyerDigest&) = delete;
  CDaviesMeyerDigest& operator=(const CDaviesMeyerDigest&) = delete;

  // False when a key set-up fails; the digest is then unusable.
  bool Update(const uint8_t* data, uint64_t length);
  bool Final(uint8_t digest[16]);

 private:
  bool Compress(const uint8_t block[16]);

  uint8_t m_chain[16];
  uint8_t m_partial[16];
  uint32_t m_partialCount = 0;
  uint64_t m_byteCount = 0;
};

}  // namespace ByteAes
