#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <optional>

#include "host/CFolderCompilation.h"
#include "host/TechnologyPasswords.h"
#include "iso9660/ISOVolumeInfo.h"
#include "udfgen/IPasswordString.h"
#include "udfgen/TechnologySettings.h"
#include "udfgen/VolumeIdRecord.h"

namespace {

TEST(CFolderCompilation, SettingsOfASingleSessionUdfImage) {
  HostOptions options;
  options.revisionIndex = 4;
  CSimulatedRecorder recorder(DefaultMedium());
  CFolderCompilation compilation(options, nullptr, nullptr, L"Ünï 𝄞", recorder);
  EXPECT_EQ(compilation.QueryOption(13), 1);
  EXPECT_EQ(compilation.QueryOption(8), 0);
  EXPECT_EQ(compilation.GetRevisionIndex(), 4u);
  EXPECT_EQ(compilation.GetPartitionType(), 0u);
  EXPECT_EQ(compilation.GetSpecialMode(), 0u);
  EXPECT_EQ(compilation.GetMultiSessionMode(), 2u);
  EXPECT_EQ(compilation.GetMediaMask(), DefaultMedium().discTypeMask);
  EXPECT_EQ(compilation.WantsISOBridge(), 0);
  EXPECT_FALSE(compilation.IsTechnologyEnabled());
  EXPECT_EQ(compilation.GetMSInfoFile(), nullptr);
  EXPECT_EQ(compilation.GetDataItemListB(), nullptr);

  VolumeIdRecord record;
  compilation.GetVolumeId(&record);
  ASSERT_NE(record.name, nullptr);
  EXPECT_EQ(record.startSector, -1);
  EXPECT_EQ(record.name->GetEncoding(), 1u);
  EXPECT_EQ(record.name->IsBigEndianUnicode(), 1);
  const std::vector<unsigned char> expected{0, 0xDC, 0, 'n', 0, 0xEF, 0, ' ', 0xD8, 0x34, 0xDD, 0x1E};
  EXPECT_EQ(std::vector<unsigned char>(record.name->GetData(), record.name->GetData() + record.name->GetLength()),
            expected);
}

// Unset, the volume's dates read as "not specified", and listings show the root as made in 1900.
TEST(CFolderCompilation, TheIsoVolumeIsDatedNowInUtcAndNeverExpires) {
  HostOptions options;
  CSimulatedRecorder recorder(DefaultMedium());
  CFolderCompilation compilation(options, nullptr, nullptr, L"Disc", recorder);
  ISOVolumeInfo info{};
  info.gmtOffset = 4;
  info.expiration.month = -1;
  info.effective.month = -1;
  const std::time_t before = std::time(nullptr);
  compilation.FillISOVolumeInfo(&info);
  const std::time_t after = std::time(nullptr);

  std::tm made{};
  made.tm_year = info.creation.year;
  made.tm_mon = info.creation.month;
  made.tm_mday = info.creation.day;
  made.tm_hour = info.creation.hour;
  made.tm_min = info.creation.minute;
  made.tm_sec = info.creation.second;
  const std::time_t madeAt = timegm(&made);
  EXPECT_GE(madeAt, before);
  EXPECT_LE(madeAt, after);
  EXPECT_EQ(info.gmtOffset, 0);
  EXPECT_EQ(std::memcmp(&info.modification, &info.creation, sizeof info.creation), 0);
  EXPECT_EQ(info.expiration.month, -1);
  EXPECT_EQ(info.effective.month, -1);
  EXPECT_STREQ(info.volumeIdentifier, "DISC");
}

TEST(CFolderCompilation, ALayoutLargerThanTheMediumIsRejected) {
  HostOptions options;
  CSimulatedRecorder recorder(*FindMedium("cd-r"));
  CFolderCompilation compilation(options, nullptr, nullptr, L"", recorder);
  EXPECT_EQ(compilation.CheckLayoutSize(359849), CFolderCompilation::kLayoutAccepted);
  EXPECT_FALSE(compilation.RejectedBlocks());
  EXPECT_EQ(compilation.CheckLayoutSize(359850), CFolderCompilation::kLayoutRejected);
  EXPECT_EQ(compilation.RejectedBlocks(), 359850u);
}

TEST(CFolderCompilation, TheFileMediumTakesTheSizeOfTheFirstLayout) {
  HostOptions options;
  options.medium = FindMedium("file");
  CSimulatedRecorder recorder(*options.medium);
  CFolderCompilation compilation(options, nullptr, nullptr, L"", recorder);
  EXPECT_EQ(compilation.CheckLayoutSize(1234), CFolderCompilation::kLayoutAgain);
  EXPECT_EQ(recorder.Capacity(), 1234u);
  EXPECT_EQ(compilation.CheckLayoutSize(1234), CFolderCompilation::kLayoutAccepted);
  // A second layout that came out otherwise is taken as it is: asking again could go on for ever.
  EXPECT_EQ(compilation.CheckLayoutSize(1300), CFolderCompilation::kLayoutAccepted);
  EXPECT_FALSE(compilation.RejectedBlocks());
}

}  // namespace

namespace {

// Keeps what the compilation assigns.
class KeptPassword : public IPasswordString {
 public:
  void Assign(const wchar_t* text) override { value = text ? text : L""; }
  std::wstring value = L"unset";
};

TEST(CFolderCompilation, TheTechnologyAnswersComeFromTheHostsRecord) {
  HostOptions options;
  CSimulatedRecorder recorder(DefaultMedium());
  CFolderCompilation compilation(options, nullptr, nullptr, L"", recorder);
  KeptPassword password;
  compilation.GetPassword2(&password);
  EXPECT_EQ(password.value, L"");
  KVLDRMServices::IPrivateKey* privateKey = nullptr;
  KVLDRMServices::IPublicKey* publicKey = nullptr;
  std::wstring label;
  EXPECT_FALSE(compilation.GetKeys(&privateKey, &publicKey, &label));

  TechnologyPasswords passwords;
  passwords.password1 = L"eins";
  passwords.password2 = L"zwei 𝄞";
  CompilationTechnology technology;
  technology.passwords = &passwords;
  technology.label = L"Studio";
  compilation.SetTechnology(&technology);
  EXPECT_TRUE(compilation.IsTechnologyEnabled());
  compilation.GetPassword1(&password);
  EXPECT_EQ(password.value, L"eins");
  compilation.GetPassword2(&password);
  EXPECT_EQ(password.value, L"zwei 𝄞");
  // An image that is not signed: the keys can be had, and there are none.
  EXPECT_TRUE(compilation.GetKeys(&privateKey, &publicKey, &label));
  EXPECT_EQ(privateKey, nullptr);
  EXPECT_EQ(publicKey, nullptr);
  EXPECT_EQ(label, L"Studio");
  // No reliability data is asked for.
  TechnologySettings settings;
  compilation.GetTechnologySettings(&settings);
  EXPECT_EQ(settings.reliabilityRequested, 0);
  EXPECT_EQ(settings.hasReliabilityFactor, 0);
  EXPECT_EQ(compilation.GetResultRecord(), nullptr);
}

// The host's record: byte 2 asks for the data, byte 6 says the double at byte 8 holds a factor.
TEST(CFolderCompilation, TheReliabilityOptionsFillTheSettingsRecord) {
  struct Case {
    bool reliability;
    std::optional<double> factor;
    uint8_t requested;
    uint8_t hasFactor;
    double value;
  };
  const Case cases[] = {
      {false, {}, 0, 0, 0.0},
      {true, {}, 1, 0, 0.0},
      {true, 1.75, 1, 1, 1.75},
      {true, 0.0, 1, 1, 0.0},
  };
  for (const Case& c : cases) {
    HostOptions options;
    options.technology.enabled = true;
    options.technology.reliability = c.reliability;
    options.technology.reliabilityFactor = c.factor;
    CSimulatedRecorder recorder(DefaultMedium());
    CFolderCompilation compilation(options, nullptr, nullptr, L"", recorder);
    TechnologySettings settings;
    compilation.GetTechnologySettings(&settings);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&settings);
    EXPECT_EQ(bytes[2], c.requested);
    EXPECT_EQ(bytes[6], c.hasFactor);
    double value = -1.0;
    std::memcpy(&value, bytes + 8, sizeof value);
    EXPECT_EQ(value, c.value);
    compilation.GetTechnologySettings(nullptr);
  }
}

}  // namespace
