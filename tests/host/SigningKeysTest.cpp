/*
 * Loads RSA key pairs from DER files and checks that a matching pair signs and verifies, while
 * unsuitable files are refused with a message. The suite makes its key files once with openssl in
 * a shared temporary folder; the tests only read them, so they do not depend on each other's
 * order. Load takes the private key's path, the public key's path and a string that receives the
 * problem.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "host/SigningKeys.h"
#include "support/ImageReaders.h"
#include "support/TemporaryFolder.h"

namespace {

// Two key pairs made by openssl, once for all the tests here: a key takes a moment to make.
class SigningKeysTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_folder = new TemporaryFolder();
    for (const char* name : {"a", "b"}) {
      const std::string pem = s_folder->File(std::string(name) + ".pem");
      // From one PEM key come three DER forms: PKCS #8 private (.key), public (.pub) and the
      // traditional private form (.pkcs1), which serves as a wrong format. The && chain stops at
      // the first failure and passes on its exit code.
      const CommandResult made = RunCommand(
          "(openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out " + ShellQuote(pem) +
          " && openssl pkcs8 -topk8 -nocrypt -in " + ShellQuote(pem) + " -outform DER -out " +
          ShellQuote(s_folder->File(std::string(name) + ".key")) + " && openssl pkey -in " + ShellQuote(pem) +
          " -pubout -outform DER -out " + ShellQuote(s_folder->File(std::string(name) + ".pub")) +
          " && openssl rsa -in " + ShellQuote(pem) + " -traditional -outform DER -out " +
          ShellQuote(s_folder->File(std::string(name) + ".pkcs1")) + ")");
      ASSERT_EQ(made.exitCode, 0) << made.output;
    }
    WriteFileBytes(s_folder->File("empty"), "");
    // One byte over the 64 KiB that a key file may hold.
    WriteFileBytes(s_folder->File("large"), std::string(64 * 1024 + 1, 'k'));
  }
  static void TearDownTestSuite() {
    delete s_folder;
    s_folder = nullptr;
  }
  static std::string File(const std::string& name) { return s_folder->File(name); }

  static TemporaryFolder* s_folder;
};

TemporaryFolder* SigningKeysTest::s_folder = nullptr;

TEST_F(SigningKeysTest, APairLoadsAndSignsWhatItsPublicKeyVerifies) {
  SigningKeys keys;
  std::string problem;
  ASSERT_TRUE(keys.Load(File("a.key"), File("a.pub"), problem)) << problem;
  ASSERT_NE(keys.PrivateKey(), nullptr);
  ASSERT_NE(keys.PublicKey(), nullptr);
  uint8_t digest[20] = {1, 2, 3};
  // A 2048-bit RSA signature takes 2048 / 8 = 256 bytes.
  uint8_t signature[256] = {};
  ASSERT_TRUE(keys.PrivateKey()->Sign(signature, digest));
  EXPECT_TRUE(keys.PublicKey()->Verify(signature, digest));
}

TEST_F(SigningKeysTest, FilesThatHoldNoPairAreRefusedByName) {
  struct Case {
    const char* privateKey;
    const char* publicKey;
    const char* problem;
  };
  const Case cases[] = {
      {"a.key", "b.pub", "are not one pair"},
      {"a.key", "missing.pub", "cannot read"},
      {"missing.key", "a.pub", "cannot read"},
      {"a.pub", "a.pub", "holds no 2048-bit RSA private key"},
      {"a.key", "a.key", "holds no 2048-bit RSA public key"},
      {"a.pkcs1", "a.pub", "PKCS #8"},
      {"a.key", "empty", "holds no 2048-bit RSA public key"},
      {".", "a.pub", "cannot read"},
      {"a.key", "large", "holds more than 64 KiB"},
  };
  const std::string privateBytes = ReadFileBytes(File("a.key"));
  for (const Case& c : cases) {
    SigningKeys keys;
    std::string problem;
    EXPECT_FALSE(keys.Load(File(c.privateKey), File(c.publicKey), problem)) << c.privateKey;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    // A message must not carry bytes of the private key; sixteen bytes from inside the file are
    // the sample searched for.
    EXPECT_EQ(problem.find(privateBytes.substr(40, 16)), std::string::npos);
  }
}

// A key that never touches the disk, handed over through a pipe.
TEST_F(SigningKeysTest, KeysComeThroughPipesToo) {
  const std::string key = ReadFileBytes(File("a.key"));
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // Nothing reads the pipe yet, so the whole key has to fit in its buffer or this write would
  // block.
  ASSERT_EQ(write(ends[1], key.data(), key.size()), static_cast<ssize_t>(key.size()));
  // Without this close a reader would wait for more bytes instead of seeing the end of the file.
  close(ends[1]);
  SigningKeys keys;
  std::string problem;
  EXPECT_TRUE(keys.Load("/dev/fd/" + std::to_string(ends[0]), File("a.pub"), problem)) << problem;
  close(ends[0]);
}

}  // namespace
