#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

// A fixture whose cases name the zone they read local time in; the zone the process had is
// put back afterwards.
class TimeZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* zone = std::getenv("TZ")) m_savedZone = zone;
  }

  void TearDown() override {
    if (m_savedZone)
      setenv("TZ", m_savedZone->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

  // A zone name must exist in the zone database: the C library silently takes UTC otherwise.
  // Rule strings such as "<+0130>-1:30" are taken as they stand.
  static void UseZone(const std::string& zone) {
    if (zone.find_first_of("<,") == std::string::npos) {
      ASSERT_TRUE(std::filesystem::exists("/usr/share/zoneinfo/" + zone)) << zone;
    }
    setenv("TZ", zone.c_str(), 1);
    tzset();
  }

 private:
  std::optional<std::string> m_savedZone;
};
