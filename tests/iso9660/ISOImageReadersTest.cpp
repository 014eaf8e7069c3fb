#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "iso9660/CISOTransferItem.h"
#include "support/ImageReaders.h"
#include "support/IsoFolderCompilation.h"
#include "support/IsoImageRun.h"
#include "support/TemporaryFolder.h"
#include "udfgen/CDummyProgress.h"
#include "vexaerr/CVexaErrorList.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, size_t size) {
  std::ofstream out(path, std::ios::binary);
  for (size_t offset = 0; offset < size; ++offset) out.put(static_cast<char>(offset * 7 + offset / 509 + 1));
}

void Touch(const fs::path& path, std::time_t when) {
  struct timespec times[2] = {{when, 0}, {when, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Names in many scripts, long names, a deep tree and the sizes around a sector.
void MakeFixture(const fs::path& root) {
  fs::create_directories(root);
  for (size_t size : {0, 1, 2047, 2048, 2049}) WriteFile(root / ("size_" + std::to_string(size) + ".bin"), size);
  fs::create_directories(root / "scripts");
  for (const char* name : {"Ελληνικά.txt", "русский.txt", "日本語のファイル.txt", "עברית.txt", "العربية.txt",
                           "हिन्दी.txt", "한국어.txt", "emoji_😀.txt", "Mixed Case Name.TXT"}) {
    WriteFile(root / "scripts" / name, 100);
  }
  fs::create_directories(root / "long");
  WriteFile(root / "long" / std::string(64 - 4, 'j').append(".txt"), 10);
  WriteFile(root / "long" / std::string(251, 'r').append(".txt"), 11);
  fs::path deep = root;
  for (int level = 1; level <= 10; ++level) {
    deep /= "level" + std::to_string(level);
    fs::create_directories(deep);
    WriteFile(deep / "file.txt", static_cast<size_t>(level));
  }
  for (auto& entry : fs::recursive_directory_iterator(root)) Touch(entry.path(), 1700000000);
  Touch(root, 1700000000);
}

struct Image {
  fs::path path;
  int init = -99;
  int64_t bytes = -1;
};

Image MakeImage(const fs::path& folder, const fs::path& path, const IsoImageOptions& options) {
  IsoFolderCompilation compilation(folder, options);
  CISOTransferItem item;
  CDummyProgress progress;
  Image image{path};
  image.init = item.Init(&progress, &compilation, nullptr);
  if (image.init == 0) image.bytes = StreamImageToFile(item, path.string());
  return image;
}

}  // namespace

TEST(ISOImageReadersTest, Smoke) {
  TemporaryFolder temporary;
  const fs::path folder = fs::path(temporary.Path()) / "tree";
  MakeFixture(folder);
  for (auto options : {IsoImageOptions{}, IsoImageOptions{true, false}, IsoImageOptions{false, true},
                       IsoImageOptions{true, true}, IsoImageOptions{true, true, true}}) {
    Image image = MakeImage(folder, fs::path("/tmp") / ("iso_" + std::to_string(options.joliet) +
                                                        std::to_string(options.rockRidge) + std::to_string(options.xa) + ".iso"),
                            options);
    EXPECT_EQ(image.init, 0);
    EXPECT_GT(image.bytes, 0);
  }
}
