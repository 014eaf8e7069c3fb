#pragma once
#include "kelvane/services/IPrivateKey.h"
#include "kelvane/services/IPublicKey.h"
#include "kelvane/services/IRandomNumberProvider.h"

// Makes a new 2048-bit RSA key pair from the source's bytes mixed into the services' pool. On
// success both keys are set, the source is told 100 % and the answer is true; when the source
// stops it, or a random source fails, both keys stay null.
bool GenerateKeyPair(KVLDRMServices::IPublicKey** publicKey, KVLDRMServices::IPrivateKey** privateKey,
                     KVLDRMServices::IRandomNumberProvider* source);

// The same on a key generation thread; the source is asked for bytes and told the progress on
// the caller's thread. False when the source stopped it.
bool GenerateKeyPairWithProgress(KVLDRMServices::IPublicKey** publicKey,
                                 KVLDRMServices::IPrivateKey** privateKey,
                                 KVLDRMServices::IRandomNumberProvider* source);
