#pragma once
// The security services as the technology sees them: interfaces, their factories, and the
// set-up and tear-down of the process-wide objects. Every object a factory makes belongs to the
// caller, who deletes it through its interface.
#include "kelvane/services/CCryptoFeatures.h"
#include "kelvane/services/CContentAccessKey.h"
#include "kelvane/services/CContentEncryption.h"
#include "kelvane/services/CContentHashGeneratorAESHash.h"
#include "kelvane/services/CContentHashGeneratorSHA1.h"
#include "kelvane/services/CPasswordQuality.h"
#include "kelvane/services/CPrivateKey.h"
#include "kelvane/services/CPublicKey.h"
#include "kelvane/services/CRandomNumberProvider.h"
#include "kelvane/services/GenerateKeyPair.h"
#include "kelvane/services/KeyContributions.h"
#include "kelvane/services/SecurityServices.h"
