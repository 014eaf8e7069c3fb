// The SP 800-38A modes over the table-driven cipher. The stream modes keep the current keystream
// block in the caller's register (CFB, OFB) or re-derive it from the counter block (CTR), so the
// context's position is all that passes a partly used block from one call to the next.
#include <algorithm>
#include <cstring>

#include "kelvane/services/FastAes.h"

namespace FastAes {
namespace {

constexpr size_t kBlock = 16;
constexpr size_t kCtrBatch = 8;

void XorBlock(uint8_t* out, const uint8_t* a, const uint8_t* b) {
  for (size_t i = 0; i < kBlock; ++i) out[i] = static_cast<uint8_t>(a[i] ^ b[i]);
}

bool SetUp(uint8_t rounds) {
  return rounds == 160 || rounds == 192 || rounds == 224;
}

// 0 and 16 both mean that the next byte starts a new block.
size_t StartPosition(const AesEncryptContext* context) {
  return context->position >= kBlock ? 0 : context->position;
}

}  // namespace

int AesEcbEncrypt(const uint8_t* in, uint8_t* out, size_t length, const AesEncryptContext* context) {
  if (length % kBlock || !SetUp(context->rounds)) return 1;
  for (size_t offset = 0; offset < length; offset += kBlock)
    AesEncryptBlock(in + offset, out + offset, context);
  return 0;
}

int AesEcbDecrypt(const uint8_t* in, uint8_t* out, size_t length, const AesDecryptContext* context) {
  if (length % kBlock || !SetUp(context->rounds)) return 1;
  for (size_t offset = 0; offset < length; offset += kBlock)
    AesDecryptBlock(in + offset, out + offset, context);
  return 0;
}

int AesCbcEncrypt(const uint8_t* in, uint8_t* out, size_t length, uint8_t chain[16],
                  const AesEncryptContext* context) {
  if (length % kBlock || !SetUp(context->rounds)) return 1;
  for (size_t offset = 0; offset < length; offset += kBlock) {
    XorBlock(chain, chain, in + offset);
    AesEncryptBlock(chain, chain, context);
    std::memcpy(out + offset, chain, kBlock);
  }
  return 0;
}

int AesCbcDecrypt(const uint8_t* in, uint8_t* out, size_t length, uint8_t chain[16],
                  const AesDecryptContext* context) {
  if (length % kBlock || !SetUp(context->rounds)) return 1;
  uint8_t cipher[kBlock];
  uint8_t plain[kBlock];
  for (size_t offset = 0; offset < length; offset += kBlock) {
    // The ciphertext block is kept before the output (maybe the same buffer) overwrites it.
    std::memcpy(cipher, in + offset, kBlock);
    AesDecryptBlock(cipher, plain, context);
    XorBlock(out + offset, plain, chain);
    std::memcpy(chain, cipher, kBlock);
  }
  explicit_bzero(plain, sizeof plain);
  return 0;
}

int AesCfbEncrypt(const uint8_t* in, uint8_t* out, size_t length, uint8_t feedback[16],
                  AesEncryptContext* context) {
  if (!SetUp(context->rounds)) return 1;
  size_t position = StartPosition(context);
  for (size_t i = 0; i < length; ++i) {
    if (position == 0) AesEncryptBlock(feedback, feedback, context);
    feedback[position] ^= in[i];
    out[i] = feedback[position];
    position = (position + 1) % kBlock;
  }
  if (length) context->position = static_cast<uint8_t>(position);
  return 0;
}

int AesCfbDecrypt(const uint8_t* in, uint8_t* out, size_t length, uint8_t feedback[16],
                  AesEncryptContext* context) {
  if (!SetUp(context->rounds)) return 1;
  size_t position = StartPosition(context);
  for (size_t i = 0; i < length; ++i) {
    if (position == 0) AesEncryptBlock(feedback, feedback, context);
    const uint8_t cipher = in[i];
    out[i] = static_cast<uint8_t>(feedback[position] ^ cipher);
    feedback[position] = cipher;
    position = (position + 1) % kBlock;
  }
  if (length) context->position = static_cast<uint8_t>(position);
  return 0;
}

int AesOfbCrypt(const uint8_t* in, uint8_t* out, size_t length, uint8_t feedback[16],
                AesEncryptContext* context) {
  if (!SetUp(context->rounds)) return 1;
  size_t position = StartPosition(context);
  for (size_t i = 0; i < length; ++i) {
    if (position == 0) AesEncryptBlock(feedback, feedback, context);
    out[i] = static_cast<uint8_t>(in[i] ^ feedback[position]);
    position = (position + 1) % kBlock;
  }
  if (length) context->position = static_cast<uint8_t>(position);
  return 0;
}

int AesCtrCrypt(const uint8_t* in, uint8_t* out, size_t length, uint8_t counter[16],
                CounterIncrement increment, AesEncryptContext* context) {
  if (!SetUp(context->rounds) || !increment) return 1;
  size_t position = StartPosition(context);
  size_t done = 0;
  uint8_t keystream[kCtrBatch * kBlock];
  if (position) {
    // The counter moves on only when its block is used up, so the partly used block is the
    // encryption of the counter as it stands.
    AesEncryptBlock(counter, keystream, context);
    while (position < kBlock && done < length) {
      out[done] = static_cast<uint8_t>(in[done] ^ keystream[position++]);
      ++done;
    }
    if (position == kBlock) {
      increment(counter);
      position = 0;
    }
  }
  while (done < length) {
    const size_t remaining = length - done;
    const size_t blocks = std::min(kCtrBatch, (remaining + kBlock - 1) / kBlock);
    // Every block of the batch but a last partial one is used up; its counter is then advanced.
    uint8_t counters[kCtrBatch * kBlock];
    for (size_t b = 0; b < blocks; ++b) {
      std::memcpy(counters + b * kBlock, counter, kBlock);
      if ((b + 1) * kBlock <= remaining) increment(counter);
    }
    AesEcbEncrypt(counters, keystream, blocks * kBlock, context);
    const size_t bytes = std::min(remaining, blocks * kBlock);
    for (size_t i = 0; i < bytes; ++i) out[done + i] = static_cast<uint8_t>(in[done + i] ^ keystream[i]);
    done += bytes;
    position = bytes % kBlock;
  }
  if (length) context->position = static_cast<uint8_t>(position);
  explicit_bzero(keystream, sizeof keystream);
  return 0;
}

int AesModeReset(AesEncryptContext* context) {
  context->position = 0;
  return 0;
}

}  // namespace FastAes
