#pragma once
#include <cstddef>
#include <cstdint>

// The program's AES (FIPS-197) for bulk data: a table-driven cipher for 128-, 192- and 256-bit
// keys with the ECB, CBC, CFB, OFB and CTR modes of NIST SP 800-38A, and a path over the
// processor's AES instructions for 128-bit keys. A process-wide switch picks the path the
// Content* wrappers take; everything else works on the caller's buffers and contexts.
namespace FastAes {

// The four bytes after the round keys are written as one unit by key set-up, so a new key also
// resets the stream position.
struct AesEncryptContext {
  uint32_t roundKeys[60];
  uint8_t rounds;  // 16 times the number of rounds: 160, 192 or 224
  uint8_t reserved1;
  uint8_t position;  // bytes of the current keystream block used (0 and 16 start a new one)
  uint8_t reserved2;
};

// Holds the round keys of the equivalent inverse cipher.
struct AesDecryptContext {
  uint32_t roundKeys[60];
  uint8_t rounds;
  uint8_t reserved1;
  uint8_t position;
  uint8_t reserved2;
};

static_assert(sizeof(AesEncryptContext) == 244);
static_assert(sizeof(AesDecryptContext) == 244);

// Called on the counter block once its keystream block is used up.
using CounterIncrement = void (*)(uint8_t counter[16]);

// Key set-up: 0, or -1 for a length other than 16, 24, 32 bytes or 128, 192, 256 bits.
int AesEncryptKey128(const uint8_t* key, AesEncryptContext* context);
int AesEncryptKey192(const uint8_t* key, AesEncryptContext* context);
int AesEncryptKey256(const uint8_t* key, AesEncryptContext* context);
int AesEncryptKey(const uint8_t* key, int length, AesEncryptContext* context);
int AesDecryptKey128(const uint8_t* key, AesDecryptContext* context);
int AesDecryptKey192(const uint8_t* key, AesDecryptContext* context);
int AesDecryptKey256(const uint8_t* key, AesDecryptContext* context);
int AesDecryptKey(const uint8_t* key, int length, AesDecryptContext* context);

// One block; -1 (nothing written) for a context that was never set up.
int AesEncryptBlock(const uint8_t in[16], uint8_t out[16], const AesEncryptContext* context);
int AesDecryptBlock(const uint8_t in[16], uint8_t out[16], const AesDecryptContext* context);

// The modes answer 0 on success and 1 on failure (a length ECB or CBC cannot take, a context
// that was never set up). Input and output may be the same buffer.
int AesEcbEncrypt(const uint8_t* in, uint8_t* out, size_t length, const AesEncryptContext* context);
int AesEcbDecrypt(const uint8_t* in, uint8_t* out, size_t length, const AesDecryptContext* context);
int AesCbcEncrypt(const uint8_t* in, uint8_t* out, size_t length, uint8_t chain[16],
                  const AesEncryptContext* context);
int AesCbcDecrypt(const uint8_t* in, uint8_t* out, size_t length, uint8_t chain[16],
                  const AesDecryptContext* context);
int AesCfbEncrypt(const uint8_t* in, uint8_t* out, size_t length, uint8_t feedback[16],
                  AesEncryptContext* context);
int AesCfbDecrypt(const uint8_t* in, uint8_t* out, size_t length, uint8_t feedback[16],
                  AesEncryptContext* context);
int AesOfbCrypt(const uint8_t* in, uint8_t* out, size_t length, uint8_t feedback[16],
                AesEncryptContext* context);
int AesCtrCrypt(const uint8_t* in, uint8_t* out, size_t length, uint8_t counter[16],
                CounterIncrement increment, AesEncryptContext* context);
int AesModeReset(AesEncryptContext* context);

// The processor path, 128-bit keys: a schedule of 11 round keys of 16 bytes kept in a buffer of
// a context's size. Lengths must be positive multiples of 16; any other length answers 1 and
// writes nothing. Call only when HasAesInstructions() is 1.
struct AesNiSchedule {
  alignas(16) uint8_t roundKeys[176];
  uint8_t unused[sizeof(AesEncryptContext) - 176];
};

int AesNiExpandKey128(const uint8_t key[16], AesNiSchedule* schedule);
int AesNiCbcEncrypt128(const uint8_t* in, uint8_t* out, size_t length, const AesNiSchedule* schedule,
                       const uint8_t iv[16]);
int AesNiCbcDecrypt128(const uint8_t* in, uint8_t* out, size_t length, const AesNiSchedule* schedule,
                       const uint8_t iv[16]);
int AesNiCbcDecryptInPlace128(uint8_t* buffer, size_t length, const AesNiSchedule* schedule,
                              const uint8_t iv[16]);
int AesNiEcbEncrypt128(const uint8_t* in, uint8_t* out, size_t length, const AesNiSchedule* schedule);
int AesNiEcbDecrypt128(const uint8_t* in, uint8_t* out, size_t length, const AesNiSchedule* schedule);
// CBC encryption of count independent streams of streamLength bytes each, laid out one after
// the other, each with its own initial value: CBC encryption is serial within a stream, so the
// streams are interleaved to keep the processor's AES unit busy.
int AesNiCbcEncryptStreams128(const uint8_t* in, uint8_t* out, size_t streamLength, size_t count,
                              const AesNiSchedule* schedule, const uint8_t (*ivs)[16]);

// Processor features. Feature bit 0 is the AES instructions.
int HasAesInstructions();
int QueryCryptoFeatures(uint32_t* flags);
int SetCryptoFeatures(uint32_t flags);
int GetCryptoFeatures(uint32_t* flags);

// Wrappers over a 128-bit key: 1 on success, 0 on failure. The key schedule is built on the
// stack for each call and wiped before returning.
int ContentCbcEncrypt(const uint8_t iv[16], const uint8_t key[16], const uint8_t* in, size_t length,
                      uint8_t* out, uint8_t next[16]);
int ContentCbcDecrypt(const uint8_t iv[16], const uint8_t key[16], const uint8_t* in, size_t length,
                      uint8_t* out, uint8_t next[16]);
// count independent streams of streamLength bytes, stream i under ivs[i]; in and out may be the
// same buffer.
int ContentCbcEncryptStreams(const uint8_t (*ivs)[16], const uint8_t key[16], const uint8_t* in,
                             size_t streamLength, size_t count, uint8_t* out);
int TableCbcEncrypt128(uint8_t chain[16], const uint8_t key[16], const uint8_t* in, size_t length,
                       uint8_t* out);
int TableCbcDecrypt128(uint8_t chain[16], const uint8_t key[16], const uint8_t* in, size_t length,
                       uint8_t* out);
int EncryptBlock128(const uint8_t key[16], const uint8_t in[16], uint8_t out[16]);
int DecryptBlock128(const uint8_t key[16], const uint8_t in[16], uint8_t out[16]);
int Ctr32Crypt128(const uint8_t key[16], uint32_t counter, const uint8_t* in, size_t length,
                  uint8_t* out);
int Ctr64Crypt128(const uint8_t key[16], uint8_t counter[16], const uint8_t* in, size_t length,
                  uint8_t* out);

}  // namespace FastAes
