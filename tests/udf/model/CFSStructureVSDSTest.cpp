#include <gtest/gtest.h>

#include <string>

#include "support/DescriptorFields.h"
#include "support/RecordingReceiver.h"
#include "udf/model/CFSStructureVSDS.h"
#include "udf/model/CStructureTree.h"

namespace {

// ECMA-167 2/9.1: structure type 0 at byte 0, the standard identifier at 1-5, structure
// version 1 at byte 6, the rest zero.
std::vector<Field> Recognition(size_t offset, const std::string& identifier) {
  return {{identifier + " type", offset, {0}},
          {identifier + " identifier", offset + 1, Text(identifier)},
          {identifier + " version", offset + 6, {1}}};
}

TEST(CFSStructureVSDS, WritesBeaNsrAndTeaEachAtABlockStart) {
  struct RevisionCase {
    udf::UdfRevision revision;
    const char* nsr;
  } const revisions[] = {
      {udf::kUdf102, "NSR02"}, {udf::kUdf150, "NSR02"}, {udf::kUdf200, "NSR03"},
      {udf::kUdf201, "NSR03"}, {udf::kUdf250, "NSR03"}, {udf::kUdf260, "NSR03"},
  };
  struct BlockCase {
    int64_t blockSize;
    int64_t stride;
  } const blocks[] = {{2048, 2048}, {4096, 4096}, {512, 2048}};
  for (const RevisionCase& r : revisions) {
    for (const BlockCase& b : blocks) {
      SCOPED_TRACE(testing::Message() << r.nsr << ", block size " << b.blockSize);
      udf::CStructureTree tree(b.blockSize);
      auto* sequence = new udf::CFSStructureVSDS(r.revision);
      tree.add(nullptr, sequence, 16 * 2048);
      EXPECT_EQ(sequence->GetName(), L"Volume Structure Descriptor Sequence");
      EXPECT_EQ(sequence->GetSize(tree, b.blockSize), 3 * b.stride);

      RecordingReceiver receiver;
      ASSERT_TRUE(sequence->Write(tree, receiver, b.blockSize));
      ASSERT_EQ(receiver.chunks, std::vector<int64_t>{3 * b.stride}) << "one call";
      std::vector<Field> fields = Recognition(0, "BEA01");
      for (const Field& f : Recognition(b.stride, r.nsr)) fields.push_back(f);
      for (const Field& f : Recognition(2 * b.stride, "TEA01")) fields.push_back(f);
      ExpectFields(receiver.GetBuffer().data(), 0, receiver.GetBuffer().size(), fields);
    }
  }
}

TEST(CFSStructureVSDS, AnswersWhatTheReceiverAnswers) {
  udf::CStructureTree tree(2048);
  auto* sequence = new udf::CFSStructureVSDS(udf::kUdf250);
  tree.add(nullptr, sequence, 16 * 2048);
  RecordingReceiver refusing(0);
  EXPECT_FALSE(sequence->Write(tree, refusing, 2048));
  EXPECT_EQ(refusing.chunks.size(), 1u);
}

}  // namespace
