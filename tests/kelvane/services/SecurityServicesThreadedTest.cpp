#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <thread>
#include <vector>

#include "kelvane/services/KVLDRMServices.h"

namespace {

// Technology states on several threads, each with its own Init and Shutdown, use the services
// while others come and go: none may see them freed under it.
TEST(SecurityServices, StatesOnSeveralThreadsShareTheServices) {
  std::vector<std::thread> states;
  std::array<int, 4> failures{};
  for (int t = 0; t < 4; ++t) {
    states.emplace_back([t, &failures] {
      for (int round = 0; round < 25; ++round) {
        if (KVLDRMServices::SecurityServicesInit() != 1) {
          ++failures[t];
          continue;
        }
        std::unique_ptr<KVLDRMServices::IKeyContribution> contribution(
            KVLDRMServices::CreateTextKeyContribution(L"shared"));
        std::array<uint8_t, 16> secret{};
        if (!contribution || !KVLDRMServices::ReadContributionSecret(contribution.get(), secret.data()))
          ++failures[t];
        contribution.reset();
        KVLDRMServices::SecurityServicesShutdown();
      }
    });
  }
  for (auto& state : states) state.join();
  EXPECT_EQ(failures, (std::array<int, 4>{}));
  EXPECT_EQ(KVLDRMServices::ContainerManager(), nullptr);
}

}  // namespace
