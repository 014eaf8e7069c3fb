/*
 * Follows one proxy through FileIdentifierEntry, which owns it, forwards calls to it and hands it
 * on when moved. NotingProxy counts its destructions in an int outside itself, so the count can
 * still be read after the proxy is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "udf/model/FileIdentifierEntry.h"

namespace {

// A proxy that notes its links and its end, so that ownership shows.
class NotingProxy : public udf::IFEProxy {
 public:
  explicit NotingProxy(int* destroyed) : m_destroyed(destroyed) {}
  ~NotingProxy() override { ++*m_destroyed; }
  void GetLocation(udf::BlockAddress&, const udf::IPositionManager&, int64_t) const override {}
  uint32_t GetFlags() const override { return 5; }
  uint64_t GetUniqueId() const override { return 77; }
  void AddLink() override { ++links; }
  udf::CFSStructureFE* GetFileEntry() const override { return nullptr; }
  int links = 0;

 private:
  int* m_destroyed;
};

TEST(FileIdentifierEntry, AnOwnedProxyAnswersAndGoesOnceWithItsLastHolder) {
  int destroyed = 0;
  auto owned = std::make_unique<NotingProxy>(&destroyed);
  // Taken before the move, which leaves owned null; valid until the inner scope ends.
  NotingProxy* proxy = owned.get();
  {
    udf::FileIdentifierEntry first(std::move(owned));
    ASSERT_TRUE(first);
    first.AddLink();
    EXPECT_EQ(proxy->links, 1);
    EXPECT_EQ(first.GetFlags(), 5u);
    EXPECT_EQ(first.GetUniqueId(), 77u);
    EXPECT_EQ(first.GetFileEntry(), nullptr);

    udf::FileIdentifierEntry second(std::move(first));
    EXPECT_FALSE(first);
    udf::FileIdentifierEntry third;
    third = std::move(second);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(third.GetUniqueId(), 77u);
  }
  // Three entries have ended, but the moves emptied first and second, so just third destroyed the
  // proxy.
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(udf::FileIdentifierEntry(std::unique_ptr<NotingProxy>()));
}

}  // namespace
