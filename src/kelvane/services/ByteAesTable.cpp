// The table-driven cipher of FastAes under this library's failure code: 1 where FastAes says -1.
#include "kelvane/services/ByteAes.h"

namespace ByteAes {
namespace {

int Code(int fastAesResult) { return fastAesResult == 0 ? 0 : 1; }

}  // namespace

int TableEncryptKey128(const uint8_t* key, AesEncryptContext* c) { return Code(FastAes::AesEncryptKey128(key, c)); }
int TableEncryptKey192(const uint8_t* key, AesEncryptContext* c) { return Code(FastAes::AesEncryptKey192(key, c)); }
int TableEncryptKey256(const uint8_t* key, AesEncryptContext* c) { return Code(FastAes::AesEncryptKey256(key, c)); }
int TableEncryptKey(const uint8_t* key, int length, AesEncryptContext* c) {
  return Code(FastAes::AesEncryptKey(key, length, c));
}
int TableDecryptKey128(const uint8_t* key, AesDecryptContext* c) { return Code(FastAes::AesDecryptKey128(key, c)); }
int TableDecryptKey192(const uint8_t* key, AesDecryptContext* c) { return Code(FastAes::AesDecryptKey192(key, c)); }
int TableDecryptKey256(const uint8_t* key, AesDecryptContext* c) { return Code(FastAes::AesDecryptKey256(key, c)); }
int TableDecryptKey(const uint8_t* key, int length, AesDecryptContext* c) {
  return Code(FastAes::AesDecryptKey(key, length, c));
}
int TableEncryptBlock(const uint8_t in[16], uint8_t out[16], const AesEncryptContext* c) {
  return Code(FastAes::AesEncryptBlock(in, out, c));
}
int TableDecryptBlock(const uint8_t in[16], uint8_t out[16], const AesDecryptContext* c) {
  return Code(FastAes::AesDecryptBlock(in, out, c));
}
int TableCbcEncrypt(const uint8_t* in, uint8_t* out, size_t length, uint8_t chain[16],
                    const AesEncryptContext* c) {
  return Code(FastAes::AesCbcEncrypt(in, out, length, chain, c));
}
int TableCbcDecrypt(const uint8_t* in, uint8_t* out, size_t length, uint8_t chain[16],
                    const AesDecryptContext* c) {
  return Code(FastAes::AesCbcDecrypt(in, out, length, chain, c));
}

}  // namespace ByteAes
