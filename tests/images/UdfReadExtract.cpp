// A second reader for the image tests, on libudfread: lists every folder and file of a UDF
// image ("d PATH", "f PATH SIZE at FIRST-BLOCK") and copies the files into a folder, so that the
// test can compare the tree with its source. With a third argument "extents" it also gives, for
// each file with data, "x PATH FIRST-SECTOR BLOCKS" when its data lies in one run of sectors, or
// "x PATH scattered".
#include <udfread/udfread.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

bool g_listExtents = false;

void PrintExtent(UDFFILE* file, const std::string& path, int64_t size) {
  const auto blocks = static_cast<uint32_t>((size + 2047) / 2048);
  if (blocks == 0) return;
  const uint32_t first = udfread_file_lba(file, 0);
  for (uint32_t block = 1; block < blocks; ++block) {
    if (udfread_file_lba(file, block) != first + block) {
      std::printf("x %s scattered\n", path.c_str());
      return;
    }
  }
  std::printf("x %s %u %u\n", path.c_str(), first, blocks);
}

struct ReaderCloser {
  void operator()(udfread* reader) const { udfread_close(reader); }
};
struct DirCloser {
  void operator()(UDFDIR* dir) const { udfread_closedir(dir); }
};
struct FileCloser {
  void operator()(UDFFILE* file) const { udfread_file_close(file); }
};

bool ExtractFile(udfread* reader, const std::string& path, const std::filesystem::path& target) {
  std::unique_ptr<UDFFILE, FileCloser> file(udfread_file_open(reader, path.c_str()));
  if (!file) return false;
  int64_t size = udfread_file_size(file.get());
  // Where the file's data begins, for tests that check where files lie.
  const uint32_t firstBlock = size > 0 ? udfread_file_lba(file.get(), 0) : 0;
  std::printf("f %s %lld at %u\n", path.c_str(), static_cast<long long>(size), firstBlock);
  if (g_listExtents) PrintExtent(file.get(), path, size);
  std::ofstream out(target, std::ios::binary);
  std::vector<char> buffer(1 << 20);
  int64_t copied = 0;
  for (;;) {
    ssize_t got = udfread_file_read(file.get(), buffer.data(), buffer.size());
    if (got < 0) return false;
    if (got == 0) break;
    out.write(buffer.data(), got);
    copied += got;
  }
  return copied == size && static_cast<bool>(out);
}

bool ExtractFolder(udfread* reader, const std::string& path, const std::filesystem::path& target) {
  std::unique_ptr<UDFDIR, DirCloser> dir(udfread_opendir(reader, path.empty() ? "/" : path.c_str()));
  if (!dir) return false;
  bool ok = true;
  udfread_dirent entry;
  while (udfread_readdir(dir.get(), &entry)) {
    std::string name = entry.d_name;
    if (name == "." || name == "..") continue;
    std::string childPath = path + "/" + name;
    std::filesystem::path childTarget = target / name;
    if (entry.d_type == UDF_DT_DIR) {
      std::printf("d %s\n", childPath.c_str());
      std::filesystem::create_directory(childTarget);
      ok = ExtractFolder(reader, childPath, childTarget) && ok;
    } else {
      ok = ExtractFile(reader, childPath, childTarget) && ok;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "extents")) {
    std::fprintf(stderr, "usage: %s IMAGE TARGET-FOLDER [extents]\n", argv[0]);
    return 2;
  }
  g_listExtents = argc == 4;
  std::unique_ptr<udfread, ReaderCloser> reader(udfread_init());
  if (!reader || udfread_open(reader.get(), argv[1]) < 0) {
    std::fprintf(stderr, "%s: cannot open %s as UDF\n", argv[0], argv[1]);
    return 1;
  }
  std::filesystem::create_directories(argv[2]);
  if (!ExtractFolder(reader.get(), "", argv[2])) {
    std::fprintf(stderr, "%s: reading %s failed\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
