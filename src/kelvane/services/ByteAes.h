#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "kelvane/services/FastAes.h"

// A second AES (FIPS-197) beside FastAes: a byte-oriented AES-128 whose round transformations are
// separate steps on a 4 x 4 state, so that other code can compose its own rounds from them; the
// table-driven cipher under other failure codes with one-block, CBC, counter-mode and Davies-Meyer
// wrappers; and the big-endian and XOR helpers the wrappers use. It keeps no state.
namespace ByteAes {

// The state is row-major: state[4 * r + c] is row r, column c; block byte 4 * c + r maps to it.
void BlockToState(uint8_t state[16], const uint8_t block[16]);
void StateToBlock(const uint8_t state[16], uint8_t block[16]);
void SubBytes(uint8_t state[16]);
void InvSubBytes(uint8_t state[16]);
void ShiftRows(uint8_t state[16]);
void InvShiftRows(uint8_t state[16]);
void MixColumns(uint8_t state[16]);
void InvMixColumns(uint8_t state[16]);

// Round-key words hold the key bytes in memory order: the least significant byte of column c's
// word meets row 0, the most significant row 3.
void InvMixColumnsWords(uint32_t words[4]);
void AddRoundKey(uint8_t state[16], const uint32_t words[4]);
uint32_t SubWord(uint32_t word);
uint32_t RotWord(uint32_t word);
uint32_t XorWord(uint32_t a, uint32_t b);
uint32_t RoundConstant(int round);  // rounds 1 to 10; 0 outside
void ExpandKey128(const uint8_t key[16], uint32_t schedule[44]);
void ExpandDecryptKey128(const uint8_t key[16], uint32_t schedule[44]);
void ByteEncryptBlock128(const uint8_t in[16], uint8_t out[16], const uint32_t schedule[44]);
void ByteDecryptBlock128(const uint8_t in[16], uint8_t out[16], const uint32_t schedule[44]);

uint8_t Xtime(uint8_t x);
uint8_t MulBy3(uint8_t x);
uint8_t MulBy4(uint8_t x);
uint8_t MulBy8(uint8_t x);
uint8_t MulBy9(uint8_t x);
uint8_t MulBy11(uint8_t x);
uint8_t MulBy13(uint8_t x);
uint8_t MulBy14(uint8_t x);
void CopyBlock(uint8_t destination[16], const uint8_t source[16]);

// The table-driven cipher of FastAes; failures answer 1 here.
using FastAes::AesDecryptContext;
using FastAes::AesEncryptContext;
int TableEncryptKey128(const uint8_t* key, AesEncryptContext* context);
int TableEncryptKey192(const uint8_t* key, AesEncryptContext* context);
int TableEncryptKey256(const uint8_t* key, AesEncryptContext* context);
int TableEncryptKey(const uint8_t* key, int length, AesEncryptContext* context);
int TableDecryptKey128(const uint8_t* key, AesDecryptContext* context);
int TableDecryptKey192(const uint8_t* key, AesDecryptContext* context);
int TableDecryptKey256(const uint8_t* key, AesDecryptContext* context);
int TableDecryptKey(const uint8_t* key, int length, AesDecryptContext* context);
int TableEncryptBlock(const uint8_t in[16], uint8_t out[16], const AesEncryptContext* context);
int TableDecryptBlock(const uint8_t in[16], uint8_t out[16], const AesDecryptContext* context);
int TableCbcEncrypt(const uint8_t* in, uint8_t* out, size_t length, uint8_t chain[16],
                    const AesEncryptContext* context);
int TableCbcDecrypt(const uint8_t* in, uint8_t* out, size_t length, uint8_t chain[16],
                    const AesDecryptContext* context);

// Wrappers over a 128-bit key: 1 on success, 0 on failure (a null pointer among them).
int EncryptBlockWithKey(const uint8_t key[16], const uint8_t in[16], uint8_t out[16]);
int DecryptBlockWithKey(const uint8_t key[16], const uint8_t in[16], uint8_t out[16]);
int CbcDecryptWithKey(const uint8_t iv[16], const uint8_t key[16], const uint8_t* in, size_t length,
                      uint8_t* out);
// Whole blocks only (a length of 0 or of a partial block processes nothing and answers the key
// set-up's result); in and out may be the same buffer.
int CbcDecryptBlocksWithKey(const uint8_t iv[16], const uint8_t key[16], const uint8_t* in,
                            size_t length, uint8_t* out, uint8_t next[16]);
// The last width bytes of the counter block count up big-endian after every block, a last
// partial one included.
int CtrCryptWithKey(const uint8_t key[16], uint8_t counter[16], unsigned width, const uint8_t* in,
                    size_t length, uint8_t* out);
int Ctr128CryptWithKey(const uint8_t key[16], uint8_t counter[16], const uint8_t* in, size_t length,
                       uint8_t* out);
int Ctr64CryptWithKey(const uint8_t key[16], uint8_t counter[16], const uint8_t* in, size_t length,
                      uint8_t* out);
int Ctr32CryptWithKey(const uint8_t key[16], uint8_t counter[16], const uint8_t* in, size_t length,
                      uint8_t* out);
int CtrCryptFromCounter(const uint8_t key[16], uint32_t counter, const uint8_t* in, size_t length,
                        uint8_t* out);
int CtrCryptNonce64(const uint8_t key[16], uint64_t nonce, uint64_t counter, const uint8_t* in,
                    size_t length, uint8_t* out);
// See CDaviesMeyerDigest; the length is in bytes.
int DaviesMeyerDigest(const uint8_t iv[16], const uint8_t* message, uint64_t length,
                      uint8_t digest[16]);

// Big-endian numbers; a null source reads 0, a null destination is left alone.
uint16_t LoadBE16(const uint8_t* p);
uint32_t LoadBE24(const uint8_t* p);
uint32_t LoadBE32(const uint8_t* p);
uint64_t LoadBE48(const uint8_t* p);
uint64_t LoadBE64(const uint8_t* p);
void StoreBE16(uint8_t* p, uint16_t value);
void StoreBE24(uint8_t* p, uint32_t value);
void StoreBE32(uint8_t* p, uint32_t value);
void StoreBE48(uint8_t* p, uint64_t value);
void StoreBE64(uint8_t* p, uint64_t value);
int XorBlock(uint8_t destination[16], const uint8_t source[16]);
int XorBytes(uint8_t* destination, const uint8_t* source, size_t count);
int XorInto(uint8_t* out, const uint8_t* first, const uint8_t* second, size_t count);

// Table tools: the GF(2^8) products by factor (3, 4, 8, 9, 11, 13, 14, 16, 32, 64 or 128) built
// from the doubling table (false for another factor), and printers of tables and states as C.
bool FillProductTable(unsigned factor, uint8_t table[256]);
void PrintByteTable(FILE* out, const char* name, const uint8_t* table, int count);
void PrintHighProductTables(FILE* out);
void PrintStateByRows(FILE* out, const uint8_t state[16]);
void PrintStateByColumns(FILE* out, const uint8_t state[16]);

}  // namespace ByteAes
