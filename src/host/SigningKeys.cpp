#include "host/SigningKeys.h"

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "kelvane/services/CPrivateKey.h"
#include "kelvane/services/CPublicKey.h"

namespace {

// A DER key of 2048 bits takes a little over a kilobyte; anything far larger is no key.
constexpr size_t kMaximumKeyBytes = 64 * 1024;

// The file's bytes, or the reason why there are none. Read to its end rather than by its size,
// so that a key can also come through a pipe (a shell's <(...)) and never touch the disk.
std::optional<std::vector<uint8_t>> ReadKeyFile(const std::string& path, std::string& problem) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    problem = "cannot read " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(kMaximumKeyBytes + 1);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = read(descriptor, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem = "cannot read " + path + ": " + std::strerror(errno);
      break;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  close(descriptor);
  if (problem.empty() && done > kMaximumKeyBytes) problem = path + " is not a key file: it holds more than 64 KiB";
  if (!problem.empty()) {
    explicit_bzero(bytes.data(), bytes.size());
    return std::nullopt;
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

bool SigningKeys::Load(const std::string& privateKeyPath, const std::string& publicKeyPath, std::string& problem) {
  std::optional<std::vector<uint8_t>> publicBytes = ReadKeyFile(publicKeyPath, problem);
  if (!publicBytes) return false;
  m_publicKey.reset(KVLDRMServices::CreatePublicKey(publicBytes->data(), static_cast<uint32_t>(publicBytes->size())));
  if (!m_publicKey) {
    problem = publicKeyPath + " holds no 2048-bit RSA public key in DER form (X.509 SubjectPublicKeyInfo)";
    return false;
  }
  std::optional<std::vector<uint8_t>> privateBytes = ReadKeyFile(privateKeyPath, problem);
  if (!privateBytes) return false;
  m_privateKey.reset(
      KVLDRMServices::CreatePrivateKey(privateBytes->data(), static_cast<uint32_t>(privateBytes->size())));
  explicit_bzero(privateBytes->data(), privateBytes->size());
  if (!m_privateKey) {
    problem = privateKeyPath +
              " holds no 2048-bit RSA private key in DER form (PKCS #8; openssl pkcs8 -topk8 -nocrypt -outform DER "
              "makes one of another form)";
    return false;
  }
  if (!m_privateKey->MatchesPublicKey(m_publicKey.get())) {
    problem = "the signing key " + privateKeyPath + " and the public key " + publicKeyPath + " are not one pair";
    return false;
  }
  return true;
}
