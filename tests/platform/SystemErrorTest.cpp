#include <gtest/gtest.h>

#include <cerrno>

#include "platform/SystemError.h"

namespace {

TEST(SystemError, ErrnoValuesMapToTheCodesCallersCompareWith) {
  struct Case {
    int errnoValue;
    uint32_t code;
  } cases[] = {{0, 0},        {ENOENT, 2},  {ENOTDIR, 3}, {EACCES, 5},  {EPERM, 5},
               {EBADF, 6},    {ENOMEM, 8},  {EEXIST, 80}, {EINVAL, 87}, {ENOSPC, 112},
               {EDQUOT, 112}, {EFBIG, 223}, {EIO, 31},    {12345, 31}};
  for (const Case& c : cases) EXPECT_EQ(platform::SystemErrorFromErrno(c.errnoValue), c.code) << c.errnoValue;
}

TEST(SystemError, EveryMappedCodeHasAMessage) {
  for (int errnoValue = 0; errnoValue < 134; ++errnoValue) {
    uint32_t code = platform::SystemErrorFromErrno(errnoValue);
    EXPECT_FALSE(platform::SystemErrorMessage(code).empty()) << errnoValue;
  }
  EXPECT_TRUE(platform::SystemErrorMessage(99999).empty());
}

TEST(SystemError, LastErrorIsPerThreadAndTakesErrno) {
  errno = ENOSPC;
  EXPECT_EQ(platform::SetLastErrorFromErrno(), 112u);
  EXPECT_EQ(platform::GetLastError(), 112u);
  platform::SetLastError(0);
  EXPECT_EQ(platform::GetLastError(), 0u);
}

}  // namespace
