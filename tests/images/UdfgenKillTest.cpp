#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "host/TemporaryImageFile.h"
#include "support/TemporaryFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

size_t EntriesIn(const fs::path& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

// The size of the file that process pid holds open in folder, once it holds one.
std::optional<off_t> OpenFileSizeIn(pid_t pid, const fs::path& folder) {
  const fs::path descriptors = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(descriptors, error)) {
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (error || target.string().rfind(folder.string() + "/", 0) != 0) continue;
    struct stat status {};
    if (stat(entry.path().c_str(), &status) == 0) return status.st_size;
  }
  return std::nullopt;
}

// A run killed while it writes (as a power cut would end it) leaves neither a half image nor a
// hidden one behind, and the image of an earlier run keeps its name and bytes. The source is a
// sparse file of gigabytes, which takes the run seconds to write.
TEST(UdfgenKilled, LeavesNothingInTheOutputFolder) {
  TemporaryFolder folder;
  const fs::path source = fs::path(folder.Path()) / "source";
  const fs::path output = fs::path(folder.Path()) / "output";
  fs::create_directories(source);
  fs::create_directories(output);
  const int probe = TemporaryImageFile::OpenUnnamed(output.string());
  if (probe < 0) GTEST_SKIP() << "the file system takes no O_TMPFILE files";
  close(probe);
  WriteFileBytes((source / "large.bin").string(), "");
  fs::resize_file(source / "large.bin", uint64_t{4} << 30);
  const fs::path image = output / "image.udf";
  WriteFileBytes(image.string(), "the old image");

  const std::string command = UDFGEN_COMMAND;
  const std::string sourceArgument = source.string();
  const std::string imageArgument = image.string();
  char* const arguments[] = {const_cast<char*>(command.c_str()), const_cast<char*>("--quiet"),
                             const_cast<char*>(sourceArgument.c_str()), const_cast<char*>("-o"),
                             const_cast<char*>(imageArgument.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, command.c_str(), &actions, nullptr, arguments, environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  constexpr off_t kMidWay = 1 << 20;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::optional<off_t> written;
  while (std::chrono::steady_clock::now() < deadline && waitpid(pid, nullptr, WNOHANG) == 0) {
    written = OpenFileSizeIn(pid, output);
    if (written && *written >= kMidWay) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const size_t entriesWhileWriting = EntriesIn(output);
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "udfgen ended before it was killed, with status " << status;
  ASSERT_TRUE(written && *written >= kMidWay) << "the image was never seen mid-way";
  // The image being written has no name at all, not even a hidden one.
  EXPECT_EQ(entriesWhileWriting, 1u);
  EXPECT_EQ(EntriesIn(output), 1u);
  EXPECT_EQ(ReadFileBytes(image.string()), "the old image");
}

}  // namespace
