#include <gtest/gtest.h>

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
      {".", "a.pub", "is not a key file"},
  };
  const std::string privateBytes = ReadFileBytes(File("a.key"));
  for (const Case& c : cases) {
    SigningKeys keys;
    std::string problem;
    EXPECT_FALSE(keys.Load(File(c.privateKey), File(c.publicKey), problem)) << c.privateKey;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_EQ(problem.find(privateBytes.substr(40, 16)), std::string::npos);
  }
}

}  // namespace
