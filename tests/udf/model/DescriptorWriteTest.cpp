/*
 * Checks how a descriptor is serialised into a zero-filled structure and handed to a receiver, and
 * which error is raised when that fails. The helper classes set the size of the descriptor,
 * whether it can be serialised and what the receiver answers, so each outcome can be forced.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "udf/model/CFSStructureUDF.h"
#include "udf/model/CStructureTree.h"
#include "udf/descriptors/CUDF_DescriptorTag.h"
#include "udf/model/DescriptorWrite.h"
#include "udf/model/IDataReceiver.h"
#include "udf/descriptors/ReferenceDescriptorChecksums.h"
#include "udf/model/StructureBlocks.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

constexpr int64_t kBlock = 2048;

class RecordingReceiver : public udf::IDataReceiver {
 public:
  explicit RecordingReceiver(bool answer = true) : m_answer(answer) {}
  // Copies the bytes of each call, since the caller's buffer need not outlive it, and keeps the
  // calls apart so that their number can be checked.
  bool Receive(const void* data, int64_t length) override {
    const auto* bytes = static_cast<const unsigned char*>(data);
    calls.emplace_back(bytes, bytes + length);
    return m_answer;
  }
  std::vector<std::vector<unsigned char>> calls;

 private:
  bool m_answer;
};

// A tag with a body of a given size that may refuse to serialise.
class SizedDescriptor : public CUDF_DescriptorTag {
 public:
  SizedDescriptor(uint32_t size, bool serialisable)
      : CUDF_DescriptorTag(2, 3, 1), m_size(size), m_serialisable(serialisable) {}
  std::unique_ptr<unsigned char[]> Serialize(uint32_t& size) const override {
    // A null result is how a descriptor tells that it could not be serialised.
    if (!m_serialisable) return nullptr;
    return CUDF_DescriptorTag::Serialize(size);
  }
  uint32_t GetSize() const override { return m_size; }
  // The base writes the tag and returns the place behind it; the rest is filled with 0x5A, which
  // stands out from the zeros that follow. The size must therefore be no smaller than the tag.
  unsigned char* WriteTo(unsigned char* destination) const override {
    unsigned char* body = CUDF_DescriptorTag::WriteTo(destination);
    std::fill(body, destination + m_size, 0x5A);
    return destination + m_size;
  }

 private:
  uint32_t m_size;
  bool m_serialisable;
};

// A layout structure of two blocks that writes one descriptor telling its own block.
class TwoBlockStructure : public udf::CFSStructureUDF {
 public:
  explicit TwoBlockStructure(uint32_t descriptorSize) : CFSStructureUDF(L"Two Blocks"), m_descriptorSize(descriptorSize) {}
  int64_t GetSize(const udf::IPositionManager&, int64_t blockSize) const override { return 2 * blockSize; }
  bool Write(const udf::IPositionManager& pm, udf::IDataReceiver& receiver, int64_t blockSize) override {
    SizedDescriptor descriptor(m_descriptorSize, true);
    // The location has to be set before writing, as it goes into the tag. A structure at 7 * 2048
    // gets 7.
    descriptor.SetTagLocation(static_cast<uint32_t>(udf::GetStructureBlock(*this, pm, blockSize)));
    return udf::WriteDescriptorStructure(descriptor, GetSize(pm, blockSize), receiver, L"TwoBlockStructure", 42);
  }

 private:
  uint32_t m_descriptorSize;
};

class DescriptorWrite : public ::testing::Test {
 protected:
  // The error list is reached through a global function, so it is emptied before and after each
  // test to keep one test's errors out of the next.
  void SetUp() override { ERRMyList()->RemoveAll(); }
  void TearDown() override { ERRMyList()->RemoveAll(); }

  static void ExpectOneError(int32_t code, int32_t line) {
    CErrorClone raised;
    ASSERT_EQ(ERRMyList()->GetCount(), 1u);
    // Entries are counted from 1.
    ASSERT_EQ(ERRMyList()->GetAt(raised, 1), 1);
    EXPECT_EQ(raised.GetError(), code);
    EXPECT_EQ(raised.GetLine(), line);
    EXPECT_STREQ(raised.GetErrorFile(), L"CFSStructureAVDP");
    EXPECT_STREQ(raised.GetSource(), L"TESKER");
  }
};

// The tag takes 16 bytes, so the CRC covers the other 512 - 16 = 496. The body ends at byte 511,
// and the rest of the two blocks has to be zero.
TEST_F(DescriptorWrite, HandsTheWholeStructureOverInOneCall) {
  udf::CStructureTree tree(kBlock);
  auto* structure = new TwoBlockStructure(512);
  tree.add(nullptr, structure, 7 * kBlock);
  RecordingReceiver receiver;
  ASSERT_TRUE(structure->Write(tree, receiver, kBlock));

  ASSERT_EQ(receiver.calls.size(), 1u);
  const std::vector<unsigned char>& bytes = receiver.calls[0];
  ASSERT_EQ(bytes.size(), 2u * kBlock);
  EXPECT_EQ(Le16(&bytes[0]), 2);
  EXPECT_EQ(Le32(&bytes[12]), 7u) << "tag location";
  EXPECT_EQ(Le16(&bytes[10]), 496) << "CRC length";
  EXPECT_EQ(Le16(&bytes[8]), ReferenceCrc(&bytes[16], 496));
  EXPECT_EQ(bytes[4], ReferenceTagChecksum(bytes.data()));
  EXPECT_EQ(bytes[511], 0x5A);
  for (size_t i = 512; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(ERRMyList()->GetCount(), 0u);
}

// A receiver that refuses makes the result false but raises no error here.
TEST_F(DescriptorWrite, AnswersWhatTheReceiverAnswers) {
  SizedDescriptor descriptor(512, true);
  RecordingReceiver refusing(false);
  EXPECT_FALSE(udf::WriteDescriptorStructure(descriptor, kBlock, refusing, L"CFSStructureAVDP", 51));
  EXPECT_EQ(refusing.calls.size(), 1u);
  EXPECT_EQ(ERRMyList()->GetCount(), 0u);
}

// The receiver must not be called, and the line passed in has to appear in the error.
TEST_F(DescriptorWrite, ADescriptorThatCannotBeSerialisedReportsOutOfMemory) {
  SizedDescriptor descriptor(512, false);
  RecordingReceiver receiver;
  EXPECT_FALSE(udf::WriteDescriptorStructure(descriptor, kBlock, receiver, L"CFSStructureAVDP", 51));
  EXPECT_TRUE(receiver.calls.empty());
  ExpectOneError(-1, 51);
}

TEST_F(DescriptorWrite, ADescriptorLargerThanItsStructureIsAnInternalError) {
  // One byte more than the structure holds: 2049 against 2048. This is refused before the receiver
  // sees anything.
  SizedDescriptor descriptor(kBlock + 1, true);
  RecordingReceiver receiver;
  EXPECT_FALSE(udf::WriteDescriptorStructure(descriptor, kBlock, receiver, L"CFSStructureAVDP", 51));
  EXPECT_TRUE(receiver.calls.empty());
  ExpectOneError(-2, 51);
}

TEST_F(DescriptorWrite, PlacesDescriptorsSideBySide) {
  // As a structure with a descriptor in each of its blocks does.
  std::vector<unsigned char> blocks(2 * kBlock, 0);
  CUDF_DescriptorTag first(9, 3, 0);
  CUDF_DescriptorTag second(8, 3, 0);
  second.SetTagLocation(1);
  // Each descriptor gets just the span of its own block, so the second begins at byte 2048 of the
  // buffer.
  ASSERT_TRUE(udf::PlaceDescriptor(first, std::span(blocks).first(kBlock), L"CFSStructureLVI", 205));
  ASSERT_TRUE(udf::PlaceDescriptor(second, std::span(blocks).subspan(kBlock), L"CFSStructureLVI", 231));
  EXPECT_EQ(Le16(&blocks[0]), 9);
  EXPECT_EQ(Le16(&blocks[kBlock]), 8);
  EXPECT_EQ(Le32(&blocks[kBlock + 12]), 1u);
  // The checksum is taken over the second tag with its location 1, which is why that is set before
  // placing.
  EXPECT_EQ(blocks[kBlock + 4], ReferenceTagChecksum(&blocks[kBlock]));
}

}  // namespace
