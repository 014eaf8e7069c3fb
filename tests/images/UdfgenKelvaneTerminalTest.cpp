/*
 * Drives udfgen through a pseudo-terminal to test how it asks for passwords. TerminalRun starts
 * the program and holds the other end of its terminal; a test waits for a prompt, types the
 * answer, and goes on in that order until Finish reads the rest and collects the exit status. One
 * test then decrypts a file from the image with the password it typed; the other types two
 * different entries and expects no image.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "images/SampleSourceFolder.h"
#include "support/ImageReaders.h"
#include "support/KelvaneDiscReader.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// udfgen on a terminal of its own, as a user at a keyboard runs it.
class TerminalRun {
 public:
  explicit TerminalRun(const std::string& arguments) {
    // The child gets a session of its own with the new terminal as its controlling terminal and as
    // its input, output and error stream.
    m_child = forkpty(&m_master, nullptr, nullptr, nullptr);
    if (m_child == 0) {
      // With exec the shell is replaced by the program, so m_child and the exit status belong to
      // udfgen itself.
      execl("/bin/sh", "sh", "-c", (std::string("exec ") + UDFGEN_COMMAND + " " + arguments).c_str(), nullptr);
      // Reached only if execl fails. _exit skips the exit handlers and stream buffers that the
      // child copied from the test process.
      _exit(127);
    }
  }
  // Closing this end hangs up the terminal, which also matters when a test stops before Finish.
  ~TerminalRun() {
    if (m_master >= 0) close(m_master);
  }

  bool Started() const { return m_child > 0; }

  // Reads what the terminal shows until the text appears; false when the run ends first or shows
  // nothing for ten seconds (a failure, not a measure of speed).
  bool WaitFor(const std::string& text) {
    // The search starts behind the last match, so text that already answered one call cannot
    // satisfy the next.
    while (m_shown.find(text, m_seen) == std::string::npos) {
      if (!ReadSome()) return false;
    }
    m_seen = m_shown.find(text, m_seen) + text.size();
    return true;
  }
  void Type(const std::string& line) {
    const std::string typed = line + "\n";
    ASSERT_EQ(write(m_master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  }
  // The exit status once everything shown was read.
  int Finish() {
    // Reading comes before waiting: a child with more to print could block on a full terminal
    // buffer and would then never exit.
    while (ReadSome()) {
    }
    int status = 0;
    waitpid(m_child, &status, 0);
    // Exit statuses run from 0 to 255, so -1 marks a run ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& Shown() const { return m_shown; }

 private:
  bool ReadSome() {
    pollfd ready{m_master, POLLIN, 0};
    if (poll(&ready, 1, 10000) <= 0) return false;
    char buffer[512];
    const ssize_t got = read(m_master, buffer, sizeof buffer);
    // On Linux, reading fails with an error instead of giving 0 once the child's side is closed,
    // so both count as the end.
    if (got <= 0) return false;
    m_shown.append(buffer, static_cast<size_t>(got));
    return true;
  }

  int m_master = -1;
  pid_t m_child = -1;
  std::string m_shown;
  // Position in m_shown just behind the last text that WaitFor found.
  size_t m_seen = 0;
};

TEST(UdfgenKelvaneTerminal, ThePasswordsTypedTwiceAreNotEchoedAndKeyTheFiles) {
  TemporaryFolder folder;
  const fs::path source = fs::path(folder.Path()) / "source";
  const fs::path image = fs::path(folder.Path()) / "image.udf";
  MakeSampleFolder(source);
  const std::string password2 = "getippt 2";

  TerminalRun run("-q --kelvane --protect 'readme.txt:mode=2' " + ShellQuote(source) + " -o " + ShellQuote(image));
  ASSERT_TRUE(run.Started());
  for (const char* prompt : {"password 1 (goes with access modes; may be empty): ", "password 1 (goes with access modes; may be empty) again: "}) {
    ASSERT_TRUE(run.WaitFor(prompt)) << run.Shown();
    run.Type("getippt 1");
  }
  for (const char* prompt : {"password 2: ", "password 2 again: "}) {
    ASSERT_TRUE(run.WaitFor(prompt)) << run.Shown();
    run.Type(password2);
  }
  ASSERT_EQ(run.Finish(), 0) << run.Shown();
  // The word is part of both passwords, so one search covers them.
  EXPECT_EQ(run.Shown().find("getippt"), std::string::npos) << "a password was echoed: " << run.Shown();

  // The file is keyed by what was typed.
  std::string problem;
  const std::optional<kelvane_reader::Disc> disc = kelvane_reader::ReadDisc(image, 2048, problem);
  ASSERT_TRUE(disc) << problem;
  // Not signed: no security information.
  EXPECT_FALSE(disc->securityInformation);
  EXPECT_TRUE(disc->mirrorsMatch);
  ASSERT_EQ(disc->fileTable.entries.size(), 1u);
  const std::optional<kelvane_reader::RevocationEntry> revocation =
      kelvane_reader::FindRevocationEntry(disc->revocationData);
  ASSERT_TRUE(revocation);
  // Password 1 is typed but has no part in this key; the literal must match password2 above.
  const kelvane_reader::Block16 contributions[] = {kelvane_reader::RevocationContribution(*revocation),
                                                   kelvane_reader::PasswordContribution(u"getippt 2")};
  const std::vector<uint8_t> plain = kelvane_reader::DecryptEntry(
      image, disc->fileTable.entries[0], kelvane_reader::ContentKey(contributions), 2048, folder.Path());
  const std::string readme = ReadFileBytes((source / "readme.txt").string());
  // Decryption may give more bytes than the file has, so only the first readme.size() bytes are
  // compared.
  ASSERT_GE(plain.size(), readme.size());
  EXPECT_EQ(std::string(plain.begin(), plain.begin() + readme.size()), readme);
}

TEST(UdfgenKelvaneTerminal, TwoEntriesThatDifferWriteNoImage) {
  TemporaryFolder folder;
  const fs::path source = fs::path(folder.Path()) / "source";
  const fs::path image = fs::path(folder.Path()) / "image.udf";
  MakeSampleFolder(source);
  TerminalRun run("-q --kelvane --protect '*.txt' " + ShellQuote(source) + " -o " + ShellQuote(image));
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.WaitFor("password 2: ")) << run.Shown();
  run.Type("eins");
  ASSERT_TRUE(run.WaitFor("password 2 again: ")) << run.Shown();
  run.Type("zwei");
  EXPECT_EQ(run.Finish(), 1) << run.Shown();
  EXPECT_NE(run.Shown().find("the two entries of password 2 differ"), std::string::npos) << run.Shown();
  EXPECT_FALSE(fs::exists(image));
}

}  // namespace
