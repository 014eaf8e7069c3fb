/*
 * Runs a generator through Prepare with a test host and a list of recorders, then checks the
 * answer, the transfer item it lists and the entries left in the list that ERRMyList returns. The
 * fixture gives each test a standard small compilation hung on the host, an emptied error list and
 * a new generator. A test changes the compilation, the host or the recorders first and calls
 * Prepare afterwards. Whether a layout exists is then read from the session state of the UDF item.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/ErrorEntries.h"
#include "support/SmallCompilation.h"
#include "support/TestGeneratorHost.h"
#include "support/TestRecorder.h"
#include "udf/transfer/CUDFTransferItem2.h"
#include "udf/transfer/UDFSessionState.h"
#include "udfgen/OpenGenerator.h"
#include "udfgen/RecorderList.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

struct GeneratorDeleter {
  void operator()(CGenerator* generator) const { delete generator; }
};

class OpenGeneratorTest : public testing::Test {
 protected:
  OpenGeneratorTest() : compilation(SmallCompilation::Standard()), generator(OpenGenerator()) {
    host.compilation = &compilation->compilation;
    // The list outlives a single test, so it is emptied before and after each one; leftovers would
    // otherwise turn up as the first or last entry a test looks at.
    ERRMyList()->RemoveAll();
  }
  ~OpenGeneratorTest() override { ERRMyList()->RemoveAll(); }

  // The index of the UDF item depends on the state: 1 while the state is 0, and 0 once a Prepare
  // has brought the state to 1.
  udf::CUDFTransferItem2* Item() {
    CTransferItem* item = generator->GetTransferItem(generator->GetState() == 1 ? 0 : 1);
    return dynamic_cast<udf::CUDFTransferItem2*>(item);
  }
  // Dereferences Item() directly, so it needs a generator that lists the UDF item.
  bool Prepared() { return Item()->GetSessionState().rootComposite != nullptr; }

  // The host's objects outlive the generator that was given them.
  std::unique_ptr<SmallCompilation> compilation;
  TestGeneratorHost host;
  TestRecorder recorder;
  RecorderList recorders;
  std::unique_ptr<CGenerator, GeneratorDeleter> generator;
};

TEST_F(OpenGeneratorTest, ListsTheUdfItemBeforeAndAfterPrepare) {
  ASSERT_NE(generator, nullptr);
  EXPECT_EQ(generator->GetState(), 0);
  EXPECT_EQ(generator->GetTransferItem(0), nullptr);
  ASSERT_NE(Item(), nullptr);
  EXPECT_EQ(generator->GetSessionFormat(), 255);

  ASSERT_EQ(generator->Prepare(nullptr, &host, 0, &recorders), 0);
  EXPECT_EQ(generator->GetState(), 1);
  EXPECT_EQ(generator->GetTransferItem(0), Item());
  EXPECT_EQ(generator->GetTransferItem(1), nullptr);
  EXPECT_EQ(generator->GetSessionFormat(), 0);
  EXPECT_EQ(generator->SetUpSecurity(), 0);
}

TEST_F(OpenGeneratorTest, AFailedPrepareReleasesTheLayout) {
  ASSERT_EQ(generator->Prepare(nullptr, &host, 0, &recorders), 0);
  ASSERT_TRUE(Prepared());
  // The generator is already prepared here, so the second Prepare has an earlier layout to release
  // when it fails.
  host.compilation = nullptr;
  EXPECT_EQ(generator->Prepare(nullptr, &host, 0, &recorders), -1);
  EXPECT_EQ(generator->GetState(), 1);
  EXPECT_FALSE(Prepared());
  EXPECT_EQ(Item()->GetSessionState().compilation, nullptr);
}

TEST_F(OpenGeneratorTest, TheHostSeesWhyAnImageDoesNotFitItsMedium) {
  recorder.discTypeMask = 0x4;
  recorder.capacitySecond = 300;
  // Only this test puts a recorder in the list; the others prepare with an empty one and meet no
  // capacity limit.
  recorders.Add(&recorder);
  EXPECT_EQ(generator->Prepare(nullptr, &host, 0, &recorders), -4);
  EXPECT_FALSE(Prepared());
  const std::vector<ErrorEntry> entries = ErrorEntries(*ERRMyList());
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back().code, -4);
  EXPECT_EQ(entries.back().text, L"Not enough capacity for the file system");
}

// UDF 1.02 has no sparable partition map: an image would name no partition at all, so the
// prepare refuses it and says why; from 1.50 on the same compilation is laid out.
TEST_F(OpenGeneratorTest, ASparablePartitionNeedsARevisionThatCanMapIt) {
  compilation->compilation.partitionType = 2;
  compilation->compilation.revisionIndex = 0;
  EXPECT_EQ(generator->Prepare(nullptr, &host, 0, &recorders), -2);
  EXPECT_FALSE(Prepared());
  const std::vector<ErrorEntry> entries = ErrorEntries(*ERRMyList());
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front().file, L"UDFCreator");
  EXPECT_EQ(entries.front().text,
            L"UDF creator: the \"UDF Partition Type\" Sparable needs the \"UDF Revision\" 1.50 or "
            L"later.");

  ERRMyList()->RemoveAll();
  // Nothing but the revision changes, and the generator is the same one: a refused Prepare must
  // not stop a later one from succeeding.
  compilation->compilation.revisionIndex = 1;
  EXPECT_EQ(generator->Prepare(nullptr, &host, 0, &recorders), 0);
  EXPECT_TRUE(Prepared());
}

}  // namespace
