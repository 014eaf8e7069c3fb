#include "host/SigningKeys.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "kelvane/services/CPrivateKey.h"
#include "kelvane/services/CPublicKey.h"

namespace {

// A DER key of 2048 bits takes a little over a kilobyte; anything far larger is no key.
constexpr off_t kMaximumKeyBytes = 64 * 1024;

// The file's bytes, or the reason why there are none.
std::optional<std::vector<uint8_t>> ReadKeyFile(const std::string& path, std::string& problem) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    problem = "cannot read " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat status {};
  std::vector<uint8_t> bytes;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kMaximumKeyBytes) {
    problem = path + " is not a key file (a regular file of at most 64 KiB)";
  } else {
    bytes.resize(static_cast<size_t>(status.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = read(descriptor, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        problem = "cannot read " + path + ": " + (got < 0 ? std::strerror(errno) : "it became shorter");
        break;
      }
      done += static_cast<size_t>(got);
    }
  }
  close(descriptor);
  if (!problem.empty()) {
    explicit_bzero(bytes.data(), bytes.size());
    return std::nullopt;
  }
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
