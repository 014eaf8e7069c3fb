#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "udf/creator/RecordedEntryCheck.h"
#include "udf/descriptors/ReferenceDescriptorChecksums.h"

namespace {

using Bytes = std::vector<uint8_t>;

void PutLe(Bytes& bytes, size_t offset, uint64_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A recorded entry as ECMA-167 lays it out: the fixed part, no extended attributes and one short
// allocation descriptor, its tag sealed with the reference checksum and CRC.
Bytes RecordedEntry(uint16_t tagIdentifier, uint32_t location = 1234) {
  const bool extended = tagIdentifier == 266;
  const size_t fixedSize = extended ? 216 : 176;
  const size_t lengthsOffset = extended ? 208 : 168;
  Bytes bytes(fixedSize + 8, 0);
  PutLe(bytes, 0, tagIdentifier, 2);
  PutLe(bytes, 2, 2, 2);
  PutLe(bytes, 12, location, 4);
  PutLe(bytes, lengthsOffset + 4, 8, 4);
  PutLe(bytes, fixedSize, 5000, 4);
  return bytes;
}

void Seal(Bytes& bytes, size_t crcLength) {
  PutLe(bytes, 10, crcLength, 2);
  PutLe(bytes, 8, ReferenceCrc(bytes.data() + 16, crcLength), 2);
  bytes[4] = ReferenceTagChecksum(bytes.data());
}

Bytes Sealed(Bytes bytes) {
  Seal(bytes, bytes.size() - 16);
  return bytes;
}

struct EntryCase {
  const char* name;
  std::function<Bytes()> bytes;
  udf::UdfRevision revision;
  bool accepted;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class RecordedEntryCheck : public testing::TestWithParam<EntryCase> {};

TEST_P(RecordedEntryCheck, AcceptsOnlyWholeEntriesWithASoundTag) {
  const EntryCase& c = GetParam();
  const Bytes bytes = c.bytes();
  EXPECT_EQ(udf::IsWholeRecordedEntry(bytes.data(), static_cast<uint32_t>(bytes.size()), c.revision),
            c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RecordedEntryCheck,
    testing::Values(
        EntryCase{"FileEntry", [] { return Sealed(RecordedEntry(261)); }, udf::kUdf150, true},
        EntryCase{"ExtendedEntryAt200", [] { return Sealed(RecordedEntry(266)); }, udf::kUdf200, true},
        EntryCase{"ExtendedEntryAt201", [] { return Sealed(RecordedEntry(266)); }, udf::kUdf201, true},
        EntryCase{"ExtendedEntryAt150", [] { return Sealed(RecordedEntry(266)); }, udf::kUdf150, false},
        EntryCase{"FileIdentifier", [] { return Sealed(RecordedEntry(257)); }, udf::kUdf150, false},
        EntryCase{"TwoBytes", [] { return Bytes{5, 1}; }, udf::kUdf150, false},
        EntryCase{"TagOnly",
                  [] {
                    Bytes bytes = RecordedEntry(261);
                    bytes.resize(16);
                    Seal(bytes, 0);
                    return bytes;
                  },
                  udf::kUdf150, false},
        EntryCase{"CutInsideTheDescriptors",
                  [] {
                    Bytes bytes = RecordedEntry(261);
                    bytes.resize(bytes.size() - 1);
                    return Sealed(bytes);
                  },
                  udf::kUdf150, false},
        EntryCase{"DescriptorsBeyondTheBytes",
                  [] {
                    Bytes bytes = RecordedEntry(261);
                    PutLe(bytes, 172, 0xFFFFFFF8, 4);
                    return Sealed(bytes);
                  },
                  udf::kUdf150, false},
        EntryCase{"WrongChecksum",
                  [] {
                    Bytes bytes = Sealed(RecordedEntry(261));
                    ++bytes[4];
                    return bytes;
                  },
                  udf::kUdf150, false},
        EntryCase{"WrongCrc",
                  [] {
                    Bytes bytes = Sealed(RecordedEntry(261));
                    ++bytes[100];
                    return bytes;
                  },
                  udf::kUdf150, false},
        EntryCase{"CrcLengthBeyondTheBytes",
                  [] {
                    Bytes bytes = Sealed(RecordedEntry(261));
                    PutLe(bytes, 10, bytes.size() - 15, 2);
                    bytes[4] = ReferenceTagChecksum(bytes.data());
                    return bytes;
                  },
                  udf::kUdf150, false}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST(RecordedEntryCheck, RefusesNoBytes) {
  EXPECT_FALSE(udf::IsWholeRecordedEntry(nullptr, 200, udf::kUdf150));
}

TEST(RecordedEntryCheck, ReadsTheTagLocation) {
  const Bytes bytes = Sealed(RecordedEntry(261, 0x01020304));
  EXPECT_EQ(udf::GetRecordedTagLocation(bytes.data()), 0x01020304u);
}

}  // namespace
