/*
 * Compares the ISO names made from wide file and folder names with the expected ones.
 */
#include <gtest/gtest.h>

#include "host/IsoName.h"

namespace {

TEST(IsoName, DCharactersWithTheLastFullStopOfAFile) {
  struct Case {
    const wchar_t* name;
    bool folder;
    const char* expected;
  };
  // In the long names the file's stem is cut to 26 characters, 30 with ".EXT", so the extension
  // survives; the folder keeps 31.
  const Case cases[] = {
      {L"readme.txt", false, "README.TXT"},
      {L"my photo.tar.gz", false, "MY_PHOTO_TAR.GZ"},
      {L"Ünïcode-ä.md", false, "_N_CODE__.MD"},
      {L"no.dots.in.folders", true, "NO_DOTS_IN_FOLDERS"},
      {L"abcdefghijklmnopqrstuvwxyz0123456789.ext", false, "ABCDEFGHIJKLMNOPQRSTUVWXYZ.EXT"},
      {L"abcdefghijklmnopqrstuvwxyz0123456789", true, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeIsoName(c.name, c.folder), c.expected);
}

}  // namespace
