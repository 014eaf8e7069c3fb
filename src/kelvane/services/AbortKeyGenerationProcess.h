#pragma once
#include <cryptopp/cryptlib.h>

// Raised from inside key generation when the host's source or progress target asks to stop.
class AbortKeyGenerationProcess : public CryptoPP::Exception {
 public:
  AbortKeyGenerationProcess() : CryptoPP::Exception(OTHER_ERROR, "key generation process aborted") {}
};
