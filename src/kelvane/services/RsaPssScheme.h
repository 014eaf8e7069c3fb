#pragma once
#include <cryptopp/pssr.h>
#include <cryptopp/rsa.h>

#include "kelvane/services/NullHashAndSHA1.h"

// EMSA-PSS without message recovery: MGF1, an empty salt, no hash identifier, trailer 0xBC.
// The empty salt makes signatures deterministic; readers of existing images verify with it.
struct PSS_SMGF1_LEN0_HLEN20 : public CryptoPP::SignatureStandard {
  typedef CryptoPP::PSSR_MEM<false, CryptoPP::P1363_MGF1, 0, 20, false> SignatureMessageEncodingMethod;
};

using RsaPssScheme = CryptoPP::TF_SS<CryptoPP::RSA, PSS_SMGF1_LEN0_HLEN20, NullHashAndSHA1>;

// Every signature field holds 256 bytes: the signature of a 2048-bit modulus.
constexpr unsigned kRsaModulusBits = 2048;
constexpr unsigned kSignatureSize = 256;
