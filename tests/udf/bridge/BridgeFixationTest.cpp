/*
 * Runs the sector fixation over a structure tree that holds one ISO bridge at block 300, and
 * checks that the bridge is laid out again there. Each case first prepares the bridge to learn its
 * planned size, then fixates and compares. The compilation behind the bridge can gain folders
 * between or during layouts, which makes the size differ from the plan.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <filesystem>
#include <memory>
#include <string>

#include "support/ErrorEntries.h"
#include "support/IsoFolderCompilation.h"
#include "support/OffsetPartition.h"
#include "support/TemporaryFolder.h"
#include "udf/bridge/CFSStructureISOFS.h"
#include "udf/creator/CFixateSectors.h"
#include "udf/model/CStructureTree.h"
#include "udf/settings/GeneratorParameters.h"
#include "vexaerr/CVexaErrorList.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kBlock = 2048;

// A compilation whose root gains folders: before a layout when grown by hand, or before every
// layout (as if the host changed its tree under the generator).
class GrowingCompilation : public IsoFolderCompilation {
 public:
  using IsoFolderCompilation::IsoFolderCompilation;
  bool growsOnEveryLayout = false;

  // Each folder needs a directory sector of its own besides its record in the root, so 100 more
  // enlarge the meta data by far more than sector rounding could hide. The running number keeps
  // the names distinct over repeated calls.
  void Grow() {
    for (int index = 0; index < 100; ++index) {
      const std::string name = "added_folder_with_a_long_name_" + std::to_string(m_added++);
      Root()->children.push_back(std::make_unique<IsoFolderItem>(Root()->SourcePath(), name, true));
    }
  }
  void FillISOVolumeInfo(ISOVolumeInfo* info) override {
    // Grows before the base class answers, so the layout that asks for the volume info already
    // meets the new folders.
    if (growsOnEveryLayout) Grow();
    IsoFolderCompilation::FillISOVolumeInfo(info);
  }

 private:
  int m_added = 0;
};

class BridgeFixation : public ::testing::Test {
 protected:
  BridgeFixation() : m_parameters(CPortableTime(2020, 1, 1, 0, 0, 0, -1)) {
    m_parameters.bytesPerSector = kBlock;
    fs::create_directories(fs::path(m_folder.Path()) / "tree");
    m_compilation = std::make_unique<GrowingCompilation>(fs::path(m_folder.Path()) / "tree", IsoImageOptions{});
    m_bridge = new udf::CFSStructureISOFS(
        std::make_unique<ISOBridgeSource>(ISOBridgeSource{nullptr, m_compilation.get(), nullptr}));
    m_tree.add(nullptr, m_bridge, 300 * kBlock);
  }
  ~BridgeFixation() override { ERRMyList()->RemoveAll(); }

  // Builds a new CFixateSectors for each call; what carries over from one call to the next is the
  // tree, the bridge and the compilation.
  bool Fixate() {
    CFixateSectors fixation({}, &m_parameters, &m_tree, m_partition.get(), nullptr, m_bridge);
    return fixation.Fixate();
  }

  TemporaryFolder m_folder;
  // Declared before m_tree and so destroyed after it: the bridge placed in the tree has a source
  // that holds this object's bare address.
  std::unique_ptr<GrowingCompilation> m_compilation;
  udf::CStructureTree m_tree{kBlock};
  udf::CFSStructureISOFS* m_bridge;
  boost::shared_ptr<OffsetPartition> m_partition = boost::make_shared<OffsetPartition>(0, 0, 100000);
  GeneratorParameters m_parameters;
};

TEST_F(BridgeFixation, LaysTheBridgeOutAgainAtItsBlock) {
  ASSERT_TRUE(m_bridge->PrepareISO(m_tree, kBlock));
  const int64_t planned = m_bridge->GetSize(m_tree, kBlock);
  EXPECT_TRUE(Fixate());
  EXPECT_EQ(m_bridge->GetState(), udf::CFSStructureISOFS::State::kPrepared);
  EXPECT_EQ(m_bridge->GetSize(m_tree, kBlock), planned);
  EXPECT_EQ(m_bridge->GetItem().GetPathTableLStart(), 300u);
}

// A size that changed once is taken (what follows is placed anew); one that changes again
// would overlap what follows, and fails the fixation with the reason.
TEST_F(BridgeFixation, MetaDataThatKeepsChangingSizeFailsTheFixation) {
  ASSERT_TRUE(m_bridge->PrepareISO(m_tree, kBlock));
  const int64_t planned = m_bridge->GetSize(m_tree, kBlock);
  m_compilation->Grow();
  // One growth between the plan and the fixation: the larger size is accepted.
  EXPECT_TRUE(Fixate());
  EXPECT_GT(m_bridge->GetSize(m_tree, kBlock), planned);

  // From here no layout has the size of the one before it, so laying out once more cannot settle
  // it.
  m_compilation->growsOnEveryLayout = true;
  EXPECT_FALSE(Fixate());
  const std::vector<ErrorEntry> errors = ErrorEntries(*ERRMyList());
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().text.find(L"keeps changing its size"), std::wstring::npos) << errors.back().text;
}

}  // namespace
