#include "udf/transfer/CSerialisationProgress.h"

#include <gtest/gtest.h>

#include "support/SizedStructure.h"
#include "udf/model/CStructureTree.h"
#include "udf/transfer/CUDFPartialTransferItem.h"

namespace {

class CSerialisationProgressTest : public ::testing::Test {
 protected:
  udf::CStructureTree m_tree{2048};
  udf::CSerialisationProgress m_progress{&m_tree, 2048};
  udf::CUDFPartialTransferItem m_item;
  SizedStructure m_outer{10, L"Volume Descriptor Sequence"};
  SizedStructure m_inner{10, L"Primary Volume Descriptor"};
};

TEST_F(CSerialisationProgressTest, NestedStructuresOpenAndCloseOneLevelEach) {
  m_progress.SetTransferItem(&m_item);
  m_progress.BeginStructure(&m_outer);
  EXPECT_STREQ(m_item.GetName(), L"Volume Descriptor Sequence");
  m_progress.BeginStructure(&m_inner);
  EXPECT_EQ(m_progress.GetOpenStructureCount(), 2u);
  EXPECT_STREQ(m_item.GetName(), L"Primary Volume Descriptor");
  m_progress.EndStructure(&m_inner);
  EXPECT_EQ(m_progress.GetOpenStructureCount(), 1u);
  m_progress.EndStructure(&m_outer);
  m_progress.EndStructure(&m_outer);
  EXPECT_EQ(m_progress.GetOpenStructureCount(), 0u);
}

TEST_F(CSerialisationProgressTest, EitherSuppressFlagStopsTheRecording) {
  using Switch = void (udf::CSerialisationProgress::*)();
  const std::pair<Switch, Switch> flags[] = {
      {&udf::CSerialisationProgress::SuppressOn, &udf::CSerialisationProgress::SuppressOff},
      {&udf::CSerialisationProgress::SuppressOn2, &udf::CSerialisationProgress::SuppressOff2},
  };
  m_progress.SetTransferItem(&m_item);
  m_progress.BeginStructure(&m_outer);
  for (const auto& [on, off] : flags) {
    (m_progress.*on)();
    m_progress.BeginStructure(&m_inner);
    m_progress.EndStructure(&m_outer);
    EXPECT_EQ(m_progress.GetOpenStructureCount(), 1u);
    EXPECT_STREQ(m_item.GetName(), L"Volume Descriptor Sequence");
    (m_progress.*off)();
  }
  m_progress.BeginStructure(&m_inner);
  EXPECT_EQ(m_progress.GetOpenStructureCount(), 2u);
}

TEST_F(CSerialisationProgressTest, ResetStartsTheCountAfresh) {
  m_progress.AddBytes(4096);
  m_progress.AddBytes(100);
  EXPECT_EQ(m_progress.GetBytesWritten(), 4196u);
  m_progress.BeginStructure(&m_outer);
  m_progress.SuppressOn();
  m_progress.SuppressOn2();
  m_progress.Reset();
  EXPECT_EQ(m_progress.GetBytesWritten(), 0u);
  EXPECT_EQ(m_progress.GetOpenStructureCount(), 0u);
  m_progress.BeginStructure(&m_outer);
  EXPECT_EQ(m_progress.GetOpenStructureCount(), 1u);
}

}  // namespace
