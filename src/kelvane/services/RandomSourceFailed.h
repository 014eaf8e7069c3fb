#pragma once
#include <cryptopp/cryptlib.h>

// Raised by the adapters when their provider gives no byte: whatever was being made from the
// bytes (a key, a salt) must not be finished with bytes that were never drawn.
class RandomSourceFailed : public CryptoPP::Exception {
 public:
  RandomSourceFailed() : CryptoPP::Exception(OTHER_ERROR, "random source failed") {}
};
