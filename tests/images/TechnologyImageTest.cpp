/*
 * Builds disc images whose files are partly encrypted and partly only digested, then checks them
 * from two sides: ordinary UDF readers must still open the volume, and the protection structures
 * are followed by hand through the raw bytes. A test fills a compilation, hands it to the
 * generator through the fixture's host, and calls Prepare, then SetUpSecurity, then
 * WriteImageChain; leaving out or outdating the middle step makes the write fail. Errors and the
 * feature report both arrive in the global ERRMyList(), which the tests search for text. One RSA
 * key pair is shared by a whole suite, since the compilations only borrow its pointers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kelvane/CKVLSecurityContext.h"
#include "kelvane/services/CPrivateKey.h"
#include "kelvane/services/CPublicKey.h"
#include "kelvane/services/IContentEncryption.h"
#include "kelvane/services/CContentHashGeneratorAESHash.h"
#include "kelvane/services/CContentHashGeneratorSHA1.h"
#include "support/ImageChainWriter.h"
#include "support/ImageReaders.h"
#include "support/SmallCompilation.h"
#include "support/TemporaryFolder.h"
#include "support/TestGeneratorHost.h"
#include "support/TestRecorder.h"
#include "udf/settings/CKVLOptions.h"
#include "udf/settings/RevocationBlockSetting.h"
#include "udf/transfer/CUDFTransferItem2.h"
#include "udfgen/OpenGenerator.h"
#include "vexaerr/CVexaErrorList.h"
#include "vexaerr/DiscMediaType.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Signed, so that products with it can serve as iterator offsets. Block addresses read from the
// image are multiplied by it: block 15 starts at byte 30720.
constexpr int64_t kBlock = 2048;
// Used both to protect the files and to decrypt them again, so the two sides cannot drift apart.
// The tests also search the error texts for it, because it must not turn up there.
constexpr const wchar_t* kPassword2 = L"blue lantern 42";

// A path that cannot be opened gives an empty vector, the same result as an empty file.
Bytes ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each step moves the value up one byte and puts the next byte at the bottom, so 00 00 00 00 00 00
// 01 02 gives 258. at() throws when the offset runs past the image, which fails the test instead
// of reading foreign memory.
uint64_t BigEndian64(const Bytes& bytes, size_t offset) {
  uint64_t value = 0;
  for (size_t index = 0; index < 8; ++index) value = value << 8 | bytes.at(offset + index);
  return value;
}

// The four-byte form: 00 00 00 38 gives 56, the value that the anchor check below expects.
uint32_t BigEndian32(const Bytes& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t index = 0; index < 4; ++index) value = value << 8 | bytes.at(offset + index);
  return value;
}

// Lets a unique_ptr own the bare pointer that OpenGenerator() returns.
struct GeneratorDeleter {
  void operator()(CGenerator* generator) const { delete generator; }
};
using Generator = std::unique_ptr<CGenerator, GeneratorDeleter>;

// Owns both keys. Compilations get the bare pointers from get(), so the pair has to outlive every
// use of them.
struct KeyPair {
  std::unique_ptr<KVLDRMServices::IPrivateKey> privateKey;
  std::unique_ptr<KVLDRMServices::IPublicKey> publicKey;
};

// A fresh 2048-bit pair from openssl: the private key as PKCS #8 DER, the public one as X.509 DER.
KeyPair MakeKeyPair(const TemporaryFolder& folder) {
  const std::string pem = ShellQuote(folder.File("key.pem"));
  const std::string privatePath = folder.File("key.der"), publicPath = folder.File("key-pub.der");
  // The steps are joined with &&, so the first one that fails stops the rest and its exit code is
  // the one checked.
  const CommandResult made = RunCommand(
      "openssl genpkey -quiet -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out " + pem +
      " && openssl pkcs8 -topk8 -nocrypt -in " + pem + " -outform DER -out " +
      ShellQuote(privatePath) + " && openssl pkey -in " + pem + " -pubout -outform DER -out " +
      ShellQuote(publicPath) + " 2>&1");
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to return
  // one. The run goes on after a failure; SetUp checks both pointers before a test uses them.
  EXPECT_EQ(made.exitCode, 0) << made.output;
  const Bytes privateDer = ReadAll(privatePath), publicDer = ReadAll(publicPath);
  KeyPair pair;
  pair.privateKey.reset(KVLDRMServices::CreatePrivateKey(
      privateDer.data(), static_cast<uint32_t>(privateDer.size())));
  pair.publicKey.reset(KVLDRMServices::CreatePublicKey(publicDer.data(),
                                                       static_cast<uint32_t>(publicDer.size())));
  return pair;
}

std::vector<std::wstring> ErrorSources(const CVexaErrorList& list) {
  std::vector<std::wstring> sources;
  uint64_t position = 0;
  // The position is a cursor: it is set to the head here, and the loop hands it to GetNextPosition
  // until that returns null.
  list.GetHeadPosition(&position);
  while (const CErrorClone* entry = list.GetNextPosition(&position)) sources.push_back(entry->GetSource());
  return sources;
}

// Joins the description lines of all entries, each closed by a newline, so that a test can search
// the whole list with one find().
std::wstring ErrorText(const CVexaErrorList& list) {
  std::wstring text;
  uint64_t position = 0;
  list.GetHeadPosition(&position);
  while (const CErrorClone* entry = list.GetNextPosition(&position)) {
    for (uint32_t line = 0; line < entry->GetDescriptionLineCount(); ++line) {
      // Zeroed anew for each line, so that nothing of the line before can show through.
      wchar_t buffer[1024] = {};
      entry->GetDescriptionLine(line, buffer, 1024);
      text += buffer;
      text += L"\n";
    }
  }
  return text;
}

// For failure messages only: each character beyond ASCII becomes one '?', so the text keeps its
// length but not its content.
std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (wchar_t character : text) narrow.push_back(character < 128 ? static_cast<char>(character) : '?');
  return narrow;
}

// The kernel's listing with the content digest of the named files left out: their bytes are
// encrypted on the disc, their names, sizes and times must still agree.
std::string WithoutDigests(const std::string& listing, const std::set<std::string>& paths) {
  std::istringstream in(listing);
  std::string line, out;
  while (std::getline(in, line)) {
    for (const std::string& path : paths) {
      // The space at the end keeps a path from matching a longer one that starts with it. A line
      // "f ./readme.txt <digest>" becomes "f ./readme.txt (encrypted)"; lines that start with
      // anything but "f " pass unchanged.
      const std::string prefix = "f ./" + path + " ";
      if (line.rfind(prefix, 0) == 0) line = prefix + "(encrypted)";
    }
    out += line + "\n";
  }
  return out;
}

// The standard compilation and a large file; readme.txt and block.bin are encrypted under
// password 2, large.bin only digested, the empty file and the rest left alone.
struct ProtectedCompilation {
  ProtectedCompilation() : made(SmallCompilation::Standard()) {
    // 3145733 bytes fill 1536 blocks and put five bytes into a 1537th, so the digest check has to
    // deal with a last block that is mostly not file data.
    large = made->AddFile(made->dataFolder, L"large.bin", 3 * 1024 * 1024 + 5);
    for (CompilationTestItem* file : made->Files()) {
      if (file->displayName == L"readme.txt" || file->displayName == L"block.bin") {
        file->SetKVLKeyFlag(1);
        // Kept so that a test can change a single encrypted file afterwards, as the access mode
        // case does.
        encrypted.push_back(file);
      }
    }
    // Digest without key flag: the content stays readable to everyone, and only its table entry
    // carries a hash.
    large->SetKVLDigestFlag(1);
    TestCompilation& compilation = made->compilation;
    compilation.technologyEnabled = true;
    compilation.technologySettings.reliabilityRequested = 0;
    compilation.password2 = kPassword2;
    // The feature report is expected to name this label in brackets.
    compilation.label = L"Test label";
  }

  // The pointers below refer to items of this compilation and are of use only while it lives.
  std::unique_ptr<SmallCompilation> made;
  CompilationTestItem* large = nullptr;
  std::vector<CompilationTestItem*> encrypted;
};

// The parameter is the host's revision index, not a revision number: 0, 2 and 5 stand for the
// cases named Udf102, Udf201 and Udf260.
class TechnologyImage : public testing::TestWithParam<uint32_t> {
 protected:
  // Runs once per suite, so the tests of a suite share one key generation. The derived suites
  // inherit it and each make a pair of their own.
  static void SetUpTestSuite() {
    keyFolder = new TemporaryFolder;
    keys = new KeyPair(MakeKeyPair(*keyFolder));
  }
  static void TearDownTestSuite() {
    delete keys;
    delete keyFolder;
    // The statics are shared with the derived suites, so they are cleared before the next suite
    // fills them.
    keys = nullptr;
    keyFolder = nullptr;
  }

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test works with a null key.
    ASSERT_TRUE(keys->privateKey && keys->publicKey);
    compilation.made->compilation.privateKey = keys->privateKey.get();
    compilation.made->compilation.publicKey = keys->publicKey.get();
    host.compilation = &compilation.made->compilation;
    // The list is global and would still hold the entries of earlier tests, which the text
    // searches could then find.
    ERRMyList()->RemoveAll();
  }

  // Returns 0 when the layout was made; the refusal tests expect -2. The recorder list is empty
  // unless a test adds one first.
  int Prepare() { return generator->Prepare(nullptr, &host, 0, &recorders); }

  static TemporaryFolder* keyFolder;
  static KeyPair* keys;
  TemporaryFolder folder;
  ProtectedCompilation compilation;
  TestGeneratorHost host;
  RecorderList recorders;
  // Declared last and therefore destroyed first, while the recorders, host and compilation it was
  // given still exist. Objects local to a test die before the fixture does, so they need the
  // generator reset by hand.
  Generator generator{OpenGenerator()};
};

TemporaryFolder* TechnologyImage::keyFolder = nullptr;
KeyPair* TechnologyImage::keys = nullptr;

// Decrypts a file's sectors with the keys that the same passwords and revocation block give.
Bytes DecryptWithLibrary(const Bytes& image, uint64_t block, size_t size) {
  // The keys are not read from the image: they come from the password and the default revocation
  // block, which have to match what the generator used.
  udf::CKVLOptions options;
  options.password2.Assign(kPassword2);
  options.revocationBlock = udf::kDefaultRevocationBlockSetting.bytes;
  options.revocationLength = udf::kDefaultRevocationBlockSetting.length;
  udf::CKVLSecurityContext context(options);
  EXPECT_TRUE(context.CreateContentEncryptions());
  // Taken from the context, which therefore has to stay alive until the decryption is done.
  KVLDRMServices::IContentEncryption* encryption = context.GetContentEncryptions().password;
  if (!encryption) return {};
  // Rounds up to whole sectors: 2048 bytes take one, 2049 take two.
  const size_t sectors = (size + kBlock - 1) / kBlock;
  Bytes data(image.begin() + static_cast<int64_t>(block * kBlock),
             image.begin() + static_cast<int64_t>((block + sectors) * kBlock));
  // The sector's place on the disc goes into the call along with the data, so the block number
  // must be the one from the file table.
  EXPECT_TRUE(encryption->Decrypt(static_cast<uint32_t>(block), data.data(),
                                  static_cast<uint32_t>(sectors)));
  data.resize(size);
  return data;
}

TEST_P(TechnologyImage, ReadersStillReadTheVolumeAndProtectedFilesAreEncrypted) {
  compilation.made->compilation.revisionIndex = GetParam();
  const std::filesystem::path root(folder.Path());
  // The plain files go to disk as well, as the reference for everything that is read back.
  compilation.made->WriteTo(root / "source");
  ASSERT_EQ(Prepare(), 0) << Narrow(ErrorText(*ERRMyList()));
  // Has to come after Prepare, whose layout it works on, and before the image is written.
  ASSERT_EQ(generator->SetUpSecurity(), 0);
  const std::vector<std::wstring> sources = ErrorSources(*ERRMyList());
  EXPECT_NE(std::find(sources.begin(), sources.end(), L"UDF2"), sources.end())
      << "the feature report reaches the host";
  const std::wstring report = ErrorText(*ERRMyList());
  EXPECT_NE(report.find(L"encrypted under a password"), std::wstring::npos) << Narrow(report);
  EXPECT_NE(report.find(L"(Test label)"), std::wstring::npos) << Narrow(report);
  // The report may say that a password was used, but not which one.
  EXPECT_EQ(report.find(kPassword2), std::wstring::npos);

  const std::filesystem::path image = root / "image.udf";
  ASSERT_GT(WriteImageChain(generator->GetTransferItem(0), image), 0) << Narrow(ErrorText(*ERRMyList()));

  const CommandResult info = RunUdfinfo(image);
  EXPECT_TRUE(UdfinfoAccepts(info)) << info.output;
  const std::set<std::string> encryptedPaths = {"readme.txt", "data/block.bin"};
  // Both readers share one signature, so the function pointer itself tells which target folder to
  // use.
  for (auto extract : {&Extract7z, &ExtractUdfread}) {
    const std::filesystem::path target = root / (extract == &Extract7z ? "by7z" : "byudfread");
    const CommandResult extracted = extract(image, target);
    ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
    for (const std::string path : {"data/empty", "data/large.bin"}) {
      EXPECT_EQ(ReadAll(target / path), ReadAll(root / "source" / path)) << path;
    }
    for (const std::string& path : encryptedPaths) {
      const Bytes source = ReadAll(root / "source" / path), read = ReadAll(target / path);
      // Encryption changes the content but not the length that the file system reports, although
      // whole blocks are encrypted.
      EXPECT_EQ(read.size(), source.size()) << path;
      EXPECT_NE(read, source) << path;
    }
  }
  if (std::optional<CommandResult> listing = KernelRead(image, "udf")) {
    const std::optional<CommandResult> expected = KernelRead(root / "source");
    ASSERT_TRUE(expected);
    EXPECT_EQ(listing->exitCode, 0) << listing->output;
    EXPECT_EQ(WithoutDigests(listing->output, encryptedPaths),
              WithoutDigests(expected->output, encryptedPaths));
    // The counterpart to the comparison above: the untouched listings must differ, or leaving out
    // the digests would hide files that were never encrypted.
    EXPECT_NE(listing->output, expected->output);
  }

  // The anchor in block 15 leads to the file table, whose entries lead to the encrypted data.
  const Bytes bytes = ReadAll(image);
  // Byte 30784. The fields are then read relative to this point: a length, a four-letter mark, and
  // block addresses from offset 8 on.
  const size_t anchor = 15 * kBlock + 64;
  ASSERT_EQ(BigEndian32(bytes, anchor), 56u);
  ASSERT_EQ(std::string(bytes.begin() + anchor + 4, bytes.begin() + anchor + 8), "KTAS");
  const uint64_t securityInformation = BigEndian64(bytes, anchor + 8);
  const uint64_t table = BigEndian64(bytes, anchor + 16);
  ASSERT_GT(table, 0u);
  ASSERT_GT(securityInformation, 0u);
  EXPECT_GT(BigEndian64(bytes, anchor + 24), 0u);
  EXPECT_GT(BigEndian64(bytes, anchor + 32), securityInformation) << "the mirror follows";
  // The last ECC block alternates technology anchors and anchors, an anchor last.
  const size_t lastBlock = bytes.size() / kBlock - 1;
  EXPECT_EQ(bytes[lastBlock * kBlock], 2) << "an anchor's tag in the last block";
  EXPECT_EQ(std::string(bytes.begin() + (lastBlock - 1) * kBlock + 4,
                        bytes.begin() + (lastBlock - 1) * kBlock + 8),
            "KTAS");
  // The copy near the end of the image must lead to the same file table as the one in block 15.
  EXPECT_EQ(BigEndian64(bytes, (lastBlock - 1) * kBlock + 16), table);
  const size_t header = table * kBlock;
  ASSERT_EQ(std::string(bytes.begin() + header + 4, bytes.begin() + header + 8), "KFIT");
  // 0x0C is 0x04 and 0x08 together, the two flags that the entries below carry one at a time.
  EXPECT_EQ(bytes[header + 42], 0x0C) << "password and digest flags, access mode 0";
  const uint64_t entries = BigEndian64(bytes, header + 48);
  // Two encrypted files and the digested one; the empty file and other unflagged files get no
  // entry.
  ASSERT_EQ(entries, 3u);
  std::vector<Bytes> decrypted;
  for (uint64_t index = 0; index < entries; ++index) {
    // Entries of 34 bytes follow a header of 56, so the third starts at header + 124. Each holds
    // the first block (8 bytes), the number of blocks (8), the flags at 16 and a 16-byte digest at
    // 18.
    const size_t entry = header + 56 + index * 34;
    const uint64_t block = BigEndian64(bytes, entry);
    const uint8_t flags = bytes[entry + 16];
    const bool digestOnly = flags == 0x08;
    const Bytes digest(bytes.begin() + entry + 18, bytes.begin() + entry + 34);
    EXPECT_EQ(digest != Bytes(16, 0), digestOnly) << "only the digested file has a digest";
    if (digestOnly) {
      // The digest covers the file's whole blocks as they lie on the disc.
      std::unique_ptr<KVLDRMServices::IContentHashGeneratorAESHash> fileHash(
          KVLDRMServices::CreateContentHashGeneratorAESHash());
      ASSERT_TRUE(fileHash);
      fileHash->Init();
      // The entry counts blocks, not bytes. For large.bin, 1537 blocks make 3147776 bytes, so the
      // hash also takes in what follows the file's end in its last block.
      fileHash->Update(bytes.data() + block * kBlock,
                       static_cast<uint32_t>(BigEndian64(bytes, entry + 8) * kBlock));
      Bytes expected(16);
      ASSERT_TRUE(fileHash->Final(expected.data()));
      EXPECT_EQ(digest, expected);
      continue;
    }
    EXPECT_EQ(flags, 0x04);
    decrypted.push_back(DecryptWithLibrary(
        bytes, block, static_cast<size_t>(BigEndian64(bytes, entry + 8) * kBlock)));
  }
  ASSERT_EQ(decrypted.size(), 2u);
  for (const std::string& path : encryptedPaths) {
    Bytes source = ReadAll(root / "source" / path);
    // The table gives no names, so each source is looked for among all decrypted runs. Those are
    // whole blocks long, hence only the first source.size() bytes are compared.
    const bool found = std::any_of(decrypted.begin(), decrypted.end(), [&](const Bytes& plain) {
      return Bytes(plain.begin(), plain.begin() + static_cast<int64_t>(source.size())) == source;
    });
    EXPECT_TRUE(found) << path << " decrypts back to its source";
  }

  // The signature covers every byte of the run in front of the security information and its
  // first 32 bytes.
  const size_t signedEnd = securityInformation * kBlock + 32;
  ASSERT_EQ(std::string(bytes.begin() + securityInformation * kBlock + 4,
                        bytes.begin() + securityInformation * kBlock + 8),
            "KDSI");
  std::unique_ptr<KVLDRMServices::IContentHashGeneratorSHA1> hash(
      KVLDRMServices::CreateContentHashGeneratorSHA1());
  ASSERT_TRUE(hash);
  hash->Init();
  hash->Update(bytes.data(), static_cast<uint32_t>(signedEnd));
  uint8_t sha1[20] = {};
  hash->Final(sha1);
  // The hash is computed here from the written image, so a byte changed after signing would make
  // this fail.
  EXPECT_TRUE(keys->publicKey->Verify(bytes.data() + signedEnd, sha1));
}

INSTANTIATE_TEST_SUITE_P(Revisions, TechnologyImage, testing::Values(0u, 2u, 5u),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                           return std::string(info.param == 0 ? "Udf102"
                                              : info.param == 2 ? "Udf201"
                                                                : "Udf260");
                         });

// Suites of their own for tests that run once. They reuse the fixture but must not call
// GetParam(), which has a value only in parameterised tests.
class TechnologyRefusals : public TechnologyImage {};
class TechnologyLayouts : public TechnologyImage {};

// Their reserved tracks have no room for the file table, which readers need to open the files.
TEST_F(TechnologyRefusals, TheBdRLowModeIsRefused) {
  constexpr uint32_t kHostBdrLow = 6;
  compilation.made->compilation.specialMode = kHostBdrLow;
  compilation.made->compilation.revisionIndex = 2;
  // Refused while preparing, before there is a layout to secure or write.
  EXPECT_EQ(Prepare(), -2);
  EXPECT_NE(ErrorText(*ERRMyList()).find(L"BD-R low"), std::wstring::npos)
      << Narrow(ErrorText(*ERRMyList()));
}

// A BD-RE in the BD-Video mode spans its partition over the medium: the free space, the
// after-data track and the trailer at the medium's end leave room for the technology's
// structures, and the image is exactly the medium.
TEST_F(TechnologyLayouts, ATrackLayoutKeepsRoomForTheTechnologyStructures) {
  // In blocks: the finished image has to be exactly 20000 * 2048 = 40960000 bytes long.
  constexpr uint32_t kCapacity = 20000;
  constexpr uint32_t kHostBdVideo = 4;
  TestRecorder recorder;
  recorder.discTypeMask = kMediumBdRe;
  recorder.capacitySecond = kCapacity;
  // Added before Prepare, which gets the list and lays the image out for the medium it finds
  // there.
  recorders.Add(&recorder);
  compilation.made->compilation.revisionIndex = 5;
  compilation.made->compilation.specialMode = kHostBdVideo;
  const std::filesystem::path root(folder.Path());
  compilation.made->WriteTo(root / "source");
  ASSERT_EQ(Prepare(), 0) << Narrow(ErrorText(*ERRMyList()));
  ASSERT_EQ(generator->SetUpSecurity(), 0);
  const std::filesystem::path image = root / "image.udf";
  ASSERT_GT(WriteImageChain(generator->GetTransferItem(0), image), 0) << Narrow(ErrorText(*ERRMyList()));
  EXPECT_EQ(std::filesystem::file_size(image), uint64_t{kCapacity} * kBlock);

  const CommandResult info = RunUdfinfo(image);
  EXPECT_TRUE(UdfinfoAccepts(info)) << info.output;
  const std::filesystem::path target = root / "by7z";
  const CommandResult extracted = Extract7z(image, target);
  ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
  // The digested file reads back unchanged, while the encrypted one must not.
  EXPECT_EQ(ReadAll(target / "data/large.bin"), ReadAll(root / "source/data/large.bin"));
  EXPECT_NE(ReadAll(target / "readme.txt"), ReadAll(root / "source/readme.txt"));
  if (std::optional<CommandResult> listing = KernelRead(image, "udf")) {
    const std::optional<CommandResult> expected = KernelRead(root / "source");
    ASSERT_TRUE(expected);
    EXPECT_EQ(listing->exitCode, 0) << listing->output;
    const std::set<std::string> encrypted = {"readme.txt", "data/block.bin"};
    EXPECT_EQ(WithoutDigests(listing->output, encrypted),
              WithoutDigests(expected->output, encrypted));
  }
  const Bytes bytes = ReadAll(image);
  const size_t anchor = 15 * kBlock + 64;
  ASSERT_EQ(std::string(bytes.begin() + anchor + 4, bytes.begin() + anchor + 8), "KTAS");
  const uint64_t table = BigEndian64(bytes, anchor + 16);
  ASSERT_EQ(std::string(bytes.begin() + table * kBlock + 4, bytes.begin() + table * kBlock + 8),
            "KFIT");
  // The same three entries as without a recorder: the fixed medium size costs no file its
  // protection.
  EXPECT_EQ(BigEndian64(bytes, table * kBlock + 48), 3u);
  // The layout lets go of the recorder when it goes: before the recorder does.
  generator.reset();
}

TEST_F(TechnologyRefusals, KeysThatCannotBeHadEndThePrepareWithTheKeyCreationError) {
  // The fixture's key pointers stay set; this flag alone makes the host report that there are no
  // keys.
  compilation.made->compilation.keysAvailable = false;
  EXPECT_EQ(Prepare(), -2);
  const std::vector<std::wstring> sources = ErrorSources(*ERRMyList());
  EXPECT_NE(std::find(sources.begin(), sources.end(), L"UDF2"), sources.end());
}

TEST_F(TechnologyRefusals, NothingIsWrittenWithoutTheSecuritySetUp) {
  const std::filesystem::path image = std::filesystem::path(folder.Path()) / "image.udf";
  ASSERT_EQ(Prepare(), 0);
  // SetUpSecurity is left out on purpose. Prepare alone succeeds, and the missing step shows only
  // when the image is written.
  EXPECT_EQ(WriteImageChain(generator->GetTransferItem(0), image), -1);
  const std::wstring text = ErrorText(*ERRMyList());
  EXPECT_NE(text.find(L"security set-up was not made"), std::wstring::npos);
}

TEST_F(TechnologyRefusals, ALayoutMadeAgainNeedsItsOwnSetUp) {
  const std::filesystem::path image = std::filesystem::path(folder.Path()) / "image.udf";
  ASSERT_EQ(Prepare(), 0);
  ASSERT_EQ(generator->SetUpSecurity(), 0);
  auto* item = dynamic_cast<udf::CUDFTransferItem2*>(generator->GetTransferItem(0));
  ASSERT_NE(item, nullptr);
  // Laying out again makes the earlier set-up void, even though the compilation has not changed,
  // so the write below must fail as if there had been none.
  ASSERT_TRUE(item->Relayout());
  EXPECT_EQ(WriteImageChain(generator->GetTransferItem(0), image), -1);
}

TEST_F(TechnologyRefusals, SetUpFailsWithAReasonWhenAFileCannotBeEncryptedAsFlagged) {
  struct Case {
    const char* name;
    const wchar_t* password2;
    uint32_t accessMode;
    const wchar_t* reason;
  };
  // Each case breaks one thing: the first takes the password away and keeps access mode 0, the
  // second keeps the password and asks for mode 1.
  for (const Case& c : {Case{"empty password 2", L"", 0, L"non-empty password 2"},
                        Case{"access mode 1", kPassword2, 1, L"further key contribution"}}) {
    SCOPED_TRACE(c.name);
    ProtectedCompilation made;
    made.made->compilation.privateKey = keys->privateKey.get();
    made.made->compilation.publicKey = keys->publicKey.get();
    made.made->compilation.password2 = c.password2;
    // One file that cannot be encrypted as flagged is enough to fail the whole set-up.
    made.encrypted.front()->SetKVLMode(c.accessMode);
    host.compilation = &made.made->compilation;
    // Declared after the compilation, so it is destroyed before it at the end of each round. The
    // fixture's own generator is not used here.
    Generator own(OpenGenerator());
    ERRMyList()->RemoveAll();
    // Prepare still succeeds in both cases; the fault is reported by SetUpSecurity, with a reason
    // in the error list.
    ASSERT_EQ(own->Prepare(nullptr, &host, 0, &recorders), 0);
    EXPECT_EQ(own->SetUpSecurity(), -1);
    const std::wstring text = ErrorText(*ERRMyList());
    EXPECT_NE(text.find(c.reason), std::wstring::npos) << Narrow(text);
    EXPECT_EQ(text.find(kPassword2), std::wstring::npos);
  }
}

}  // namespace
