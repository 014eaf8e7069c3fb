/*
 * Tests the protection that udfgen adds with --kelvane, by reading the finished image back with
 * the independent code in kelvane_reader. The fixture supplies two RSA key pairs, a sample folder
 * and a password file; a test runs the command, reads the technology's records with ReadDisc,
 * derives a content key from the revocation data and the passwords or access key, and decrypts
 * files to compare them with their source. Failing runs must name the reason, write no image and
 * show no secret.
 */
#include <gtest/gtest.h>

#include <cryptopp/sha.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "images/SampleSourceFolder.h"
#include "support/ImageReaders.h"
#include "support/KelvaneDiscReader.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace kelvane_reader;

// Serves both as the block size handed to the reader functions and as the unit for the expected
// offsets and block counts.
constexpr uint64_t kBlockSize = 2048;
constexpr const char* kPassword1 = "Erste Losung 1";
// The "ö" takes two bytes in UTF-8 but one unit in UTF-16, so a key derived from the wrong
// encoding would not match.
constexpr const char* kPassword2 = "Zweite Lösung 2";

// Without a controlling terminal, so that no run can stop to ask for a password.
CommandResult Udfgen(const std::string& arguments) {
  // setsid starts a new session without a terminal; -w makes it wait and pass on the exit status,
  // without which the checks of the exit code would mean nothing. Standard input is empty as well.
  return RunCommand("setsid -w timeout 60 " + ShellQuote(UDFGEN_COMMAND) + " " + arguments + " </dev/null");
}

bool Mentions(const CommandResult& result, const std::string& text) {
  return result.output.find(text) != std::string::npos;
}

// File contents are compared by digest so that a failed check prints 40 hex digits and not
// thousands of raw bytes.
std::string Sha1Hex(const std::string& bytes) {
  uint8_t digest[CryptoPP::SHA1::DIGESTSIZE];
  CryptoPP::SHA1().CalculateDigest(digest, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return Hex(digest);
}

// Password contributions are computed from UTF-16. For "ö", the bytes C3 B6 give (0x03 << 6) |
// 0x36 = 0xF6. Longer sequences are not handled, so a new password must keep to characters below
// U+0800.
std::u16string Utf16(const char* utf8) {
  std::u16string text;
  const std::string bytes(utf8);
  for (size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      text += static_cast<char16_t>(lead);
      ++at;
    } else {
      // Two-byte sequences are all the passwords here hold.
      text += static_cast<char16_t>(((lead & 0x1F) << 6) | (static_cast<unsigned char>(bytes[at + 1]) & 0x3F));
      at += 2;
    }
  }
  return text;
}

// What the sample folder's files become with the rules below.
struct Protection {
  // Relative to the source folder, and used unchanged below the folder of extracted files.
  const char* path;
  // Independent of the digest: block.bin is encrypted without one, while leaf.txt stays readable
  // and has one.
  bool encrypted;
  bool digest;
};

// Has to agree with kRules and the sample folder, since the file table must hold exactly as many
// entries as this list.
const Protection kProtected[] = {
    {"data/block.bin", true, false},
    {"data/empty", true, false},
    {"readme.txt", true, true},
    {"deep/a/b/c/d/leaf.txt", false, true},
    {"naïve names/ünïcödé ĀŁΩЖ.txt", true, false},
};
// The pattern 'data/[be]*' asks for a first letter b or e, so large.bin is left alone while
// block.bin and empty are caught.
const char* const kUnprotected[] = {"data/large.bin"};

// Starts with a space so that it can be appended straight after --kelvane.
const char* const kRules =
    " --protect 'data/[be]*' --protect 'readme.txt:mode=2,digest' --protect '**/leaf.txt:no-password,digest'"
    " --protect 'naïve names/*'";

// Keys made by openssl once for the suite; making one takes a moment.
class UdfgenKelvane : public ::testing::Test {
 protected:
  // GoogleTest runs this and TearDownTestSuite once around each suite, including the parameterised
  // ones derived from this fixture, so each of them gets its own keys.
  static void SetUpTestSuite() {
    s_keys = new TemporaryFolder();
    for (const char* name : {"own", "other"}) {
      const std::string pem = s_keys->File(std::string(name) + ".pem");
      // Makes three files per name: the .pem, the private key as unencrypted PKCS#8 in DER (.key),
      // and the public key in DER (.pub). The steps are joined with &&, so the exit code is that
      // of the first one to fail.
      const CommandResult made = RunCommand(
          "(openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out " + ShellQuote(pem) +
          " && openssl pkcs8 -topk8 -nocrypt -in " + ShellQuote(pem) + " -outform DER -out " +
          ShellQuote(s_keys->File(std::string(name) + ".key")) + " && openssl pkey -in " + ShellQuote(pem) +
          " -pubout -outform DER -out " + ShellQuote(s_keys->File(std::string(name) + ".pub")) + ")");
      ASSERT_EQ(made.exitCode, 0) << made.output;
    }
  }
  static void TearDownTestSuite() {
    delete s_keys;
    // The next suite sets the pointer anew; until then it does not point at a deleted folder.
    s_keys = nullptr;
  }

  // Each test starts with a filled source folder and a password file whose first line is password
  // 1 and whose second is password 2.
  UdfgenKelvane() : m_root(m_folder.Path()) {
    MakeSampleFolder(Source());
    WriteFileBytes(Passwords().string(), std::string(kPassword1) + "\n" + kPassword2 + "\n");
  }

  static fs::path Key(const char* name) { return s_keys->File(name); }
  fs::path Source() const { return m_root / "source"; }
  fs::path Image() const { return m_root / "image.udf"; }
  fs::path Passwords() const { return m_root / "passwords"; }
  std::string SourceBytes(const std::string& path) const { return ReadFileBytes((Source() / path).string()); }

  // Uses the matching halves of one pair, and begins with a space like kRules.
  std::string Signed() const {
    return " --signing-key " + ShellQuote(Key("own.key")) + " --public-key " + ShellQuote(Key("own.pub")) +
           " --signing-label 'Test Studio'";
  }

  // Nothing that is secret may be shown: neither password, nor a run of the private key's bytes,
  // raw or in hex.
  void ExpectNoSecretIn(const std::string& text) const {
    EXPECT_EQ(text.find(kPassword1), std::string::npos);
    EXPECT_EQ(text.find(kPassword2), std::string::npos);
    const std::string key = ReadFileBytes(Key("own.key"));
    // Samples the key instead of searching for all of it: runs of 12 bytes at 40, 137, 234 and so
    // on. The condition keeps each run at its full length. A leak of a longer piece of at least
    // 108 bytes from the sampled range holds one whole run.
    for (size_t at = 40; at + 12 < key.size(); at += 97) {
      const std::string run = key.substr(at, 12);
      EXPECT_EQ(text.find(run), std::string::npos) << "key bytes at " << at;
      const std::string hex = Hex(std::span(reinterpret_cast<const uint8_t*>(run.data()), run.size()));
      EXPECT_EQ(text.find(hex), std::string::npos) << "key bytes in hex at " << at;
      // Hex digits may be printed in capitals, so both spellings are looked for.
      std::string upper = hex;
      std::ranges::transform(upper, upper.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
      EXPECT_EQ(text.find(upper), std::string::npos) << "key bytes in hex at " << at;
    }
  }

  static TemporaryFolder* s_keys;
  TemporaryFolder m_folder;
  fs::path m_root;
};

TemporaryFolder* UdfgenKelvane::s_keys = nullptr;

TEST_F(UdfgenKelvane, APasswordOnTheCommandLineIsRefusedAndNotRepeated) {
  // Tries the option with an equals sign, with a separate value and in a shortened form, because
  // each could take a different way through the option parser and its messages.
  for (const std::string& option : {"--password=" + std::string(kPassword2), "--password2 " + ShellQuote(kPassword2),
                                   "--passw=" + ShellQuote(kPassword2)}) {
    const CommandResult run =
        Udfgen("--kelvane" + std::string(kRules) + " " + option + " " + ShellQuote(Source()) + " -o " + ShellQuote(Image()));
    // Refused as a usage error, so 2 and not the 1 of a run that failed later.
    EXPECT_EQ(run.exitCode, 2) << run.output;
    ExpectNoSecretIn(run.output);
    EXPECT_FALSE(fs::exists(Image()));
  }
}

TEST_F(UdfgenKelvane, MissingKeysAndPasswordsFailTheRunWithAReason) {
  WriteFileBytes((m_root / "three lines").string(), "a\nb\nc\n");
  WriteFileBytes((m_root / "no password 2").string(), std::string(kPassword1) + "\n");
  struct Case {
    std::string arguments;
    const char* reason;
  };
  // The first case relies on Udfgen() having no terminal. The next three vary the password file:
  // missing, one line too many, and password 1 alone. Two more pair own.key with the public key of
  // the other pair, and pass a public key where the private one belongs. The last asks for access
  // mode 1 without giving an access key.
  const Case cases[] = {
      {kRules, "no terminal to ask for the passwords; give them in a file with --password-file FILE"},
      {std::string(kRules) + " --password-file " + ShellQuote(m_root / "missing"), "cannot be read"},
      {std::string(kRules) + " --password-file " + ShellQuote(m_root / "three lines"), "more than two lines"},
      {std::string(kRules) + " --password-file " + ShellQuote(m_root / "no password 2"), "password 2 is empty"},
      {" --protect '*' --password-file " + ShellQuote(Passwords()) + " --signing-key " + ShellQuote(Key("own.key")) +
           " --public-key " + ShellQuote(Key("other.pub")),
       "are not one pair"},
      {" --protect '*' --password-file " + ShellQuote(Passwords()) + " --signing-key " + ShellQuote(Key("own.pub")) +
           " --public-key " + ShellQuote(Key("own.pub")),
       "holds no 2048-bit RSA private key"},
      // Without an access key such files would go out in the clear.
      {" --protect 'data/*:mode=1' --password-file " + ShellQuote(Passwords()),
       "files in access mode 1 need the further key contribution"},
  };
  for (const Case& c : cases) {
    const CommandResult run = Udfgen("--kelvane " + c.arguments + " " + ShellQuote(Source()) + " -o " + ShellQuote(Image()));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(Mentions(run, c.reason)) << run.output;
    EXPECT_TRUE(Mentions(run, "no image written")) << run.output;
    ExpectNoSecretIn(run.output);
    EXPECT_FALSE(fs::exists(Image()));
  }
}

// A session added to an earlier image carries the technology of its own: its anchor in its own
// header, its signature over its own bytes, its files keyed by their sectors on the disc.
TEST_F(UdfgenKelvane, AnAddedSessionIsProtectedAndSignedOnItsOwn) {
  // The earlier image is made without protection and at the same path that the second run then
  // extends.
  ASSERT_EQ(Udfgen("-q --revision 2.01 " + ShellQuote(Source()) + " -o " + ShellQuote(Image())).exitCode, 0);
  const fs::path more = m_root / "more";
  // 5000 bytes fill two blocks and part of a third, so the decrypted data can be longer than the
  // file.
  const std::string secret = SamplePattern(5000, 9);
  WriteSourceFile(more / "secret.bin", secret, 1500000000);
  WriteSourceFile(more / "open.txt", "open\n", 1500000000);
  const CommandResult added = Udfgen("--revision 2.01 --add-session --kelvane --protect secret.bin" + Signed() +
                                     " --password-file " + ShellQuote(Passwords()) + " " + ShellQuote(more) + " -o " +
                                     ShellQuote(Image()));
  ASSERT_EQ(added.exitCode, 0) << added.output;
  // The start is taken from what udfgen printed; all offsets below are counted from it.
  const std::optional<uint64_t> reported = ReportedSessionStart(added.output);
  ASSERT_TRUE(reported) << added.output;
  const uint64_t sessionStart = *reported;
  ASSERT_GT(sessionStart, 0u);

  std::string problem;
  const std::optional<Disc> disc = ReadDisc(Image(), kBlockSize, problem, sessionStart);
  ASSERT_TRUE(disc) << problem;
  // The anchor keeps its place within the session: block 15, byte 64. If the session started at
  // block 1000, that would be 1015 * 2048 + 64 = 2078784.
  EXPECT_EQ(disc->anchorOffset, (sessionStart + 15) * kBlockSize + 64);
  EXPECT_TRUE(disc->mirrorsMatch);
  // Passing the session start makes the check cover the added session and not the image from its
  // first block.
  const Verdict verdict = VerifySignature(Image(), *disc, kBlockSize, Key("own.pub"), m_root, sessionStart);
  EXPECT_EQ(verdict.exitCode, 0) << verdict.output;
  ASSERT_EQ(disc->fileTable.entries.size(), 1u);
  const FileTableEntry& entry = disc->fileTable.entries[0];
  // The entry counts blocks from the start of the image, not from the start of the session.
  EXPECT_GE(entry.block, sessionStart);
  const std::optional<RevocationEntry> revocation = FindRevocationEntry(disc->revocationData);
  ASSERT_TRUE(revocation);
  const Block16 contributions[] = {RevocationContribution(*revocation), PasswordContribution(Utf16(kPassword2))};
  const std::vector<uint8_t> plain = DecryptEntry(Image(), entry, ContentKey(contributions), kBlockSize, m_root);
  ASSERT_GE(plain.size(), secret.size());
  EXPECT_EQ(Sha1Hex(std::string(plain.begin(), plain.begin() + secret.size())), Sha1Hex(secret));
  // Mounts the added session. Its listing must also hold readme.txt, which came with the first
  // image, so adding a session may not hide earlier files. The size 5000 is followed by a space,
  // so a longer number does not match.
  if (std::optional<CommandResult> listing = KernelRead(Image(), "udf", "session=" + std::to_string(sessionStart))) {
    EXPECT_EQ(listing->exitCode, 0) << listing->output;
    EXPECT_TRUE(Mentions(*listing, "f ./open.txt ")) << listing->output;
    EXPECT_TRUE(Mentions(*listing, "t ./secret.bin 5000 ")) << listing->output;
    EXPECT_TRUE(Mentions(*listing, "f ./readme.txt ")) << listing->output;
  }
}

// udfgen copies large file data from the source into the image without reading it; a protected
// file must still go through the encryption, never be copied in the clear.
TEST_F(UdfgenKelvane, ALargeProtectedFileIsEncryptedNotCopied) {
  const fs::path folder = m_root / "large";
  // 524291 bytes are 256 full blocks and 3 bytes more, so the end of the file falls inside a
  // block.
  const std::string secret = SamplePattern(512 * 1024 + 3, 7);
  WriteSourceFile(folder / "large.bin", secret, 1500000000);
  const CommandResult run = Udfgen("-q --revision 2.01 --kelvane --protect large.bin --password-file " +
                                   ShellQuote(Passwords()) + " " + ShellQuote(folder) + " -o " + ShellQuote(Image()));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string image = ReadFileBytes(Image().string());
  // Looks for 4096 plain bytes from the middle of the file at any position in the image. Had the
  // data been copied as it is, they would be found.
  EXPECT_EQ(image.find(secret.substr(200000, 4096)), std::string::npos);

  std::string problem;
  const std::optional<Disc> disc = ReadDisc(Image(), kBlockSize, problem);
  ASSERT_TRUE(disc) << problem;
  ASSERT_EQ(disc->fileTable.entries.size(), 1u);
  const std::optional<RevocationEntry> revocation = FindRevocationEntry(disc->revocationData);
  ASSERT_TRUE(revocation);
  const Block16 contributions[] = {RevocationContribution(*revocation), PasswordContribution(Utf16(kPassword2))};
  const std::vector<uint8_t> plain =
      DecryptEntry(Image(), disc->fileTable.entries[0], ContentKey(contributions), kBlockSize, m_root);
  ASSERT_GE(plain.size(), secret.size());
  // Shows that the file was really encrypted with the expected key, and not merely left out or
  // damaged, which the search above could not tell apart.
  EXPECT_EQ(Sha1Hex(std::string(plain.begin(), plain.begin() + secret.size())), Sha1Hex(secret));
}

constexpr uint8_t kAccessKey[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                    0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xf0};

// The hex form of the key file: 32 digits and the newline, 33 bytes in all.
std::string AccessKeyHex() { return Hex(kAccessKey) + "\n"; }
// The length has to be given, because the key begins with a zero byte and a C string would end
// there.
std::string AccessKeyRaw() { return std::string(reinterpret_cast<const char*>(kAccessKey), sizeof kAccessKey); }

TEST_F(UdfgenKelvane, AccessKeyFileProblemsFailTheRunWithoutShowingTheKey) {
  struct Case {
    const char* name;
    std::optional<std::string> content;  // none: the file does not exist
    bool kelvane;
    int exitCode;
    const char* reason;
  };
  const std::string hex = Hex(kAccessKey);
  // The contents are near misses of the two accepted forms. The stray "g" leaves the length right
  // at 33 bytes, so only a check of the digits finds it; two newlines make 34 bytes and none makes
  // 32. The last case has a valid file but no --kelvane, which is a usage error and so exits with
  // 2.
  const Case cases[] = {
      {"missing file", std::nullopt, true, 1, "cannot be read"},
      {"15 bytes", AccessKeyRaw().substr(0, 15), true, 1, "must hold exactly 16 bytes, or 32 hex digits and a newline"},
      {"17 bytes", AccessKeyRaw() + "x", true, 1, "must hold exactly 16 bytes"},
      {"hex without newline", hex, true, 1, "must hold exactly 16 bytes"},
      {"hex with a stray digit", "g" + hex.substr(1) + "\n", true, 1, "must hold exactly 16 bytes"},
      {"hex and two newlines", hex + "\n\n", true, 1, "must hold exactly 16 bytes"},
      {"without --kelvane", AccessKeyHex(), false, 2, "need --kelvane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path keyFile = m_root / "access key";
    // Clears the file of the case before, so that the case without content really has none.
    fs::remove(keyFile);
    if (c.content) WriteFileBytes(keyFile.string(), *c.content);
    // The rule asks for access mode 1, so these runs need the access key.
    const std::string technology =
        c.kelvane ? "--kelvane --protect 'data/*:mode=1' --password-file " + ShellQuote(Passwords()) : "";
    const CommandResult run = Udfgen(technology + " --access-key-file " + ShellQuote(keyFile) + " " +
                                     ShellQuote(Source()) + " -o " + ShellQuote(Image()));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_TRUE(Mentions(run, c.reason)) << run.output;
    // Both searches cover the same 12 bytes of the key, bytes 1 to 12: as 24 hex digits here and
    // raw in the next line. A message that quoted only part of the file would still be caught if
    // it held these.
    EXPECT_FALSE(Mentions(run, hex.substr(2, 24))) << run.output;
    EXPECT_FALSE(Mentions(run, AccessKeyRaw().substr(1, 12))) << run.output;
    ExpectNoSecretIn(run.output);
    EXPECT_FALSE(fs::exists(Image()));
  }
}

struct AccessKeyCase {
  const char* revision;
  // Chooses between the two accepted forms of the key file; both must lead to the same keys.
  bool hexFile;
};

// Inherits the keys, folders and helpers of UdfgenKelvane, and its suite setup as well.
class UdfgenKelvaneAccessKey : public UdfgenKelvane, public ::testing::WithParamInterface<AccessKeyCase> {};

// Access mode 1 keys a file with the host's access key as well: with password 2 (block.bin) or
// without it (readme.txt); the other files stay as the earlier test has them.
TEST_P(UdfgenKelvaneAccessKey, AccessModeOneFilesDecryptWithTheAccessKey) {
  const fs::path keyFile = m_root / "access.key";
  WriteFileBytes(keyFile.string(), GetParam().hexFile ? AccessKeyHex() : AccessKeyRaw());
  // The three rules give the three combinations checked below: access key and password 2, access
  // key alone, and password 2 alone.
  const CommandResult made =
      Udfgen("--dump --revision " + std::string(GetParam().revision) +
             " --kelvane --protect 'data/block.bin:mode=1' --protect 'readme.txt:mode=1,no-password'"
             " --protect 'naïve names/*' --access-key-file " + ShellQuote(keyFile) +
             " --password-file " + ShellQuote(Passwords()) + " " + ShellQuote(Source()) + " -o " + ShellQuote(Image()));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  ExpectNoSecretIn(made.output);
  EXPECT_FALSE(Mentions(made, Hex(kAccessKey).substr(2, 24))) << made.output;
  EXPECT_FALSE(Mentions(made, AccessKeyRaw().substr(1, 12))) << made.output;

  const CommandResult info = RunUdfinfo(Image());
  EXPECT_TRUE(UdfinfoAccepts(info)) << info.output;
  const fs::path by7z = m_root / "by7z";
  ASSERT_EQ(Extract7z(Image(), by7z).exitCode, 0);
  // No rule covers this file, so it must come out byte for byte.
  EXPECT_EQ(ReadFileBytes((by7z / "data/large.bin").string()), SourceBytes("data/large.bin"));

  std::string problem;
  const std::optional<Disc> disc = ReadDisc(Image(), kBlockSize, problem);
  ASSERT_TRUE(disc) << problem;
  const FileTable& table = disc->fileTable;
  // Equals the flags of the three entries below joined by OR: 0x05 | 0x01 | 0x04 = 0x05.
  EXPECT_EQ(table.flags, 0x05);
  const Block16 further = [] {
    Block16 bytes;
    std::copy(std::begin(kAccessKey), std::end(kAccessKey), bytes.begin());
    return bytes;
  }();
  const Block16 password2 = PasswordContribution(Utf16(kPassword2));
  // This check value depends on password 1 and the access key together, while the second depends
  // on password 2 alone.
  EXPECT_EQ(table.checkValue1, CombinedCheckValue(PasswordContribution(Utf16(kPassword1)), further));
  EXPECT_EQ(table.checkValue2, CheckValue(password2));
  const std::optional<RevocationEntry> revocation = FindRevocationEntry(disc->revocationData);
  ASSERT_TRUE(revocation);
  const Block16 revoked = RevocationContribution(*revocation);
  // Changes a single bit of the access key, 0xf0 to 0xf1 in its last byte; even that must give a
  // useless content key.
  Block16 wrongFurther = further;
  wrongFurther[15] ^= 1;

  // Each wrong list differs from the right one in a single contribution, so a file that still
  // decrypted would show that this contribution was not used.
  struct Expected {
    const char* path;
    uint8_t flags;
    std::vector<Block16> contributions;
    std::vector<Block16> wrong;
  };
  const Expected expected[] = {
      {"data/block.bin", 0x05, {revoked, further, password2}, {revoked, wrongFurther, password2}},
      {"readme.txt", 0x01, {revoked, further}, {revoked, wrongFurther}},
      {"naïve names/ünïcödé ĀŁΩЖ.txt", 0x04, {revoked, password2}, {revoked, PasswordContribution(u"x")}},
  };
  // Also shows that files outside the three rules have no entry.
  ASSERT_EQ(table.entries.size(), std::size(expected));
  for (const Expected& file : expected) {
    SCOPED_TRACE(file.path);
    const std::string source = SourceBytes(file.path);
    // Rounds up to whole blocks: 5000 bytes give (5000 + 2047) / 2048 = 3, and an empty file gives
    // 0.
    const uint64_t blocks = (source.size() + kBlockSize - 1) / kBlockSize;
    // The test finds an entry by its flags and block count, not by a path. The three expected
    // flags differ, so no two files can match the same entry.
    const auto entry = std::ranges::find_if(table.entries, [&](const FileTableEntry& e) {
      return e.flags == file.flags && e.blockCount == blocks;
    });
    ASSERT_NE(entry, table.entries.end());
    // An ordinary reader still extracts the file but gets the encrypted bytes.
    EXPECT_NE(ReadFileBytes((by7z / file.path).string()), source);
    const std::vector<uint8_t> plain = DecryptEntry(Image(), *entry, ContentKey(file.contributions), kBlockSize, m_root);
    ASSERT_GE(plain.size(), source.size());
    EXPECT_EQ(Sha1Hex(std::string(plain.begin(), plain.begin() + source.size())), Sha1Hex(source));
    // A wrong key is not reported as an error here; decryption gives data of sufficient length
    // that differs from the source.
    const std::vector<uint8_t> wrong = DecryptEntry(Image(), *entry, ContentKey(file.wrong), kBlockSize, m_root);
    ASSERT_GE(wrong.size(), source.size());
    EXPECT_NE(std::string(wrong.begin(), wrong.begin() + source.size()), source);
  }
}

// Two pairs and not all combinations: the hex file goes with 2.01, the raw one with 1.02.
INSTANTIATE_TEST_SUITE_P(Revisions, UdfgenKelvaneAccessKey,
                         ::testing::Values(AccessKeyCase{"2.01", true}, AccessKeyCase{"1.02", false}),
                         [](const auto& info) {
                           // Gives "Udf201Hex" and "Udf102Raw".
                           std::string name = std::string("Udf") + info.param.revision + (info.param.hexFile ? "Hex" : "Raw");
                           std::erase(name, '.');
                           return name;
                         });

class UdfgenKelvaneRevision : public UdfgenKelvane, public ::testing::WithParamInterface<const char*> {};

TEST_P(UdfgenKelvaneRevision, ProtectedFilesDecryptWithTheDerivedKeysAndTheSignatureVerifies) {
  // The extra pattern is there only to draw the warning checked below; it must neither fail the
  // run nor add an entry.
  const CommandResult made = Udfgen("--dump --revision " + std::string(GetParam()) + " --kelvane" + kRules +
                                    " --protect 'nowhere/*'" + Signed() + " --password-file " + ShellQuote(Passwords()) + " " +
                                    ShellQuote(Source()) + " -o " + ShellQuote(Image()));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  ExpectNoSecretIn(made.output);
  EXPECT_TRUE(Mentions(made, "udfgen: Kelvane: ")) << made.output;
  EXPECT_TRUE(Mentions(made, "Test Studio")) << made.output;
  // A pattern that protects nothing is most likely mistyped.
  EXPECT_TRUE(Mentions(made, "udfgen: warning: --protect 'nowhere/*' protects no file")) << made.output;

  // The volume still reads: unprotected files as they were, protected ones at their sizes.
  const CommandResult info = RunUdfinfo(Image());
  EXPECT_TRUE(UdfinfoAccepts(info)) << info.output;
  const fs::path by7z = m_root / "by7z";
  const CommandResult extracted = Extract7z(Image(), by7z);
  ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
  for (const char* path : kUnprotected) EXPECT_EQ(ReadFileBytes((by7z / path).string()), SourceBytes(path)) << path;
  for (const Protection& file : kProtected) {
    const std::string read = ReadFileBytes((by7z / file.path).string());
    EXPECT_EQ(read.size(), SourceBytes(file.path).size()) << file.path;
    // An empty file has no bytes that could differ, and leaf.txt is protected by a digest only, so
    // both are left out of this check.
    if (file.encrypted && !read.empty()) {
      EXPECT_NE(read, SourceBytes(file.path)) << file.path;
    }
  }
  const fs::path byUdfread = m_root / "byudfread";
  ASSERT_EQ(ExtractUdfread(Image(), byUdfread).exitCode, 0);
  // Protected files differ from the source on purpose, so the readers are compared with each
  // other: all must see the same recorded bytes.
  EXPECT_EQ(DiffFolders(by7z, byUdfread).exitCode, 0);
  if (std::optional<CommandResult> listing = KernelRead(Image(), "udf")) {
    EXPECT_EQ(listing->exitCode, 0) << listing->output;
    EXPECT_EQ(listing->output, KernelRead(by7z)->output);
  }

  // The technology's records, read from the image's bytes.
  std::string problem;
  const std::optional<Disc> disc = ReadDisc(Image(), kBlockSize, problem);
  ASSERT_TRUE(disc) << problem;
  // Block 15, byte 64 of the image: 15 * 2048 + 64 = 30784.
  EXPECT_EQ(disc->anchorOffset, 15 * kBlockSize + 64);
  // The trailer repeats the anchor.
  EXPECT_GE(disc->anchorCopies, 1u);
  EXPECT_TRUE(disc->mirrorsMatch);
  ASSERT_TRUE(disc->securityInformation);
  EXPECT_EQ(disc->securityInformation->version, 0x0100);
  EXPECT_EQ(disc->fileTable.version, 0x0100);
  // No reliability data: one record, all zero.
  ASSERT_EQ(disc->securityInformation->records.size(), 1u);
  EXPECT_EQ(disc->securityInformation->records[0], (std::array<uint8_t, 28>{}));
  const std::string publicDer = ReadFileBytes(Key("own.pub"));
  // The key id is the hash over the public key file exactly as openssl wrote it in DER.
  EXPECT_EQ(disc->securityInformation->keyId,
            AesHash(std::span(reinterpret_cast<const uint8_t*>(publicDer.data()), publicDer.size())));
  const Verdict verdict = VerifySignature(Image(), *disc, kBlockSize, Key("own.pub"), m_root);
  EXPECT_EQ(verdict.exitCode, 0) << verdict.output;
  // A foreign key has to be refused, or the success above would say nothing about who signed.
  EXPECT_EQ(VerifySignature(Image(), *disc, kBlockSize, Key("other.pub"), m_root).exitCode == 0, false);

  const FileTable& table = disc->fileTable;
  // The flags of the entries joined by OR: 0x04 for encryption, 0x08 for a digest and 0x02 from
  // readme.txt give 0x0E.
  EXPECT_EQ(table.flags, 0x0E);
  ASSERT_EQ(table.entries.size(), std::size(kProtected));
  const Block16 password2 = PasswordContribution(Utf16(kPassword2));
  EXPECT_EQ(table.checkValue2, CheckValue(password2));
  // No further key contribution: no check value of password 1 either.
  EXPECT_EQ(table.checkValue1, Block16{});

  const std::optional<RevocationEntry> revocation = FindRevocationEntry(disc->revocationData);
  ASSERT_TRUE(revocation);
  const Block16 contributions[] = {RevocationContribution(*revocation), password2};
  const Block16 key = ContentKey(contributions);
  // The wrong password has a plain "o" where the right one has "ö", so a conversion that dropped
  // the accent would be noticed.
  const Block16 wrongContributions[] = {RevocationContribution(*revocation), PasswordContribution(u"Zweite Losung 2")};
  const Block16 wrongKey = ContentKey(wrongContributions);

  // Every protected file in one entry of its own, its bytes back from the disc.
  std::vector<bool> used(table.entries.size(), false);
  // Entries are matched by block count, flags and finally decrypted content. The marks in used
  // keep two files from claiming the same entry; since the counts are equal, each entry then
  // belongs to one file.
  for (const Protection& file : kProtected) {
    const std::string source = SourceBytes(file.path);
    const uint64_t blocks = (source.size() + kBlockSize - 1) / kBlockSize;
    bool found = false;
    for (size_t index = 0; index < table.entries.size() && !found; ++index) {
      const FileTableEntry& entry = table.entries[index];
      if (used[index] || entry.blockCount != blocks) continue;
      // Builds the flags expected for this file: readme.txt, in mode 2 with encryption and digest,
      // gets 0x04 | 0x08 | 2 = 0x0E, and leaf.txt gets 0x08.
      const uint8_t flags = static_cast<uint8_t>((file.encrypted ? 0x04 : 0) | (file.digest ? 0x08 : 0) |
                                                 (std::string(file.path) == "readme.txt" ? 2 : 0));
      if (entry.flags != flags) continue;
      // The bytes as they stand on the disc; for a file that is not encrypted they are already the
      // plain text.
      const std::vector<uint8_t> recorded = ReadEntry(Image(), entry, kBlockSize);
      const std::vector<uint8_t> plain =
          file.encrypted ? DecryptEntry(Image(), entry, key, kBlockSize, m_root) : recorded;
      // A mismatch is no failure yet, since another file can have the same flags and block count.
      // The search goes on, and only a file that no entry fits fails below.
      if (plain.size() < source.size() || Sha1Hex(std::string(plain.begin(), plain.begin() + source.size())) != Sha1Hex(source)) {
        continue;
      }
      found = used[index] = true;
      if (file.digest) {
        // The digest covers the recorded bytes, so for readme.txt it is taken over the encrypted
        // data and can be checked without any password.
        EXPECT_EQ(entry.digest, AesHash(recorded)) << file.path;
      }
      // With an empty source both sides would be empty and the check for a difference would fail.
      if (file.encrypted && !source.empty()) {
        const std::vector<uint8_t> wrong = DecryptEntry(Image(), entry, wrongKey, kBlockSize, m_root);
        EXPECT_NE(std::string(wrong.begin(), wrong.begin() + source.size()), source) << file.path;
      }
    }
    EXPECT_TRUE(found) << file.path << ": no entry of the file table decrypts to it";
  }
}

// Runs the whole check once per listed revision, each with a fresh source folder and image.
INSTANTIATE_TEST_SUITE_P(Revisions, UdfgenKelvaneRevision, ::testing::Values("1.02", "2.01", "2.60"),
                         [](const auto& info) {
                           std::string name = std::string("Udf") + info.param;
                           std::erase(name, '.');
                           return name;
                         });

}  // namespace
