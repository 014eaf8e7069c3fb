/*
 * Plays a terminal user through a pseudo-terminal: the code under test reads from the terminal end
 * in its own thread, while the test reads prompts from the master end and types there. Each entry
 * is sent after its prompt has appeared. The thread is joined before its results are looked at,
 * because it writes them into the test's variables by reference.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "host/TechnologyPasswords.h"

namespace {

TEST(ReadPasswordFromTerminal, ReadsALineWithoutEchoAndRestoresTheTerminal) {
  // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test process.
  // The other end can be opened once grantpt and unlockpt have succeeded.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  termios before{};
  ASSERT_EQ(tcgetattr(terminal, &before), 0);
  ASSERT_TRUE(before.c_lflag & ECHO);

  // Typed ahead would be flushed when echo is turned off, so the line is typed once the prompt
  // shows that the terminal is silent.
  std::string shown;
  std::wstring password;
  std::string problem;
  bool read = false;
  {
    std::thread reader([&] { read = ReadPasswordFromTerminal(terminal, "Password: ", password, problem); });
    char buffer[256];
    // A read may return part of the prompt, so the pieces are gathered until the whole text is
    // there.
    while (shown.find("Password: ") == std::string::npos) {
      const ssize_t got = ::read(master, buffer, sizeof buffer);
      ASSERT_GT(got, 0);
      shown.append(buffer, static_cast<size_t>(got));
    }
    // Eight bytes for seven characters: the accented letter takes two bytes, and the newline ends
    // the line.
    ASSERT_EQ(write(master, "s3cr\xc3\xa9t\n", 8), 8);
    reader.join();
  }
  ASSERT_TRUE(read) << problem;
  EXPECT_EQ(password, L"s3cr\u00e9t");
  // An echo would arrive at the master, possibly after the join, so output is collected until 100
  // milliseconds pass without any.
  pollfd more{master, POLLIN, 0};
  while (poll(&more, 1, 100) > 0) {
    char buffer[256];
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    shown.append(buffer, static_cast<size_t>(got));
  }
  EXPECT_EQ(shown.find("s3cr"), std::string::npos) << "the password was echoed";
  termios after{};
  ASSERT_EQ(tcgetattr(terminal, &after), 0);
  EXPECT_TRUE(after.c_lflag & ECHO);
  close(terminal);
  close(master);
}

TEST(ReadPasswordFromTerminal, RefusesWhatIsNoTerminal) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  std::wstring password;
  std::string problem;
  EXPECT_FALSE(ReadPasswordFromTerminal(pipeEnds[0], "", password, problem));
  EXPECT_FALSE(problem.empty());
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

// The prompts and the typing of a terminal user: each entry once its prompt shows.
struct TypedEntries {
  bool read = false;
  std::wstring password;
  std::string problem;
};

TypedEntries TypeTwice(const char* first, const char* second) {
  TypedEntries typed;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  EXPECT_GE(master, 0);
  grantpt(master);
  unlockpt(master);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  EXPECT_GE(terminal, 0);
  std::thread reader([&] { typed.read = ReadPasswordTwice(terminal, "password 2", typed.password, typed.problem); });
  std::string shown;
  for (const auto& [prompt, entry] : {std::pair{"password 2: ", first}, std::pair{"password 2 again: ", second}}) {
    char buffer[256];
    while (shown.find(prompt) == std::string::npos) {
      const ssize_t got = ::read(master, buffer, sizeof buffer);
      if (got <= 0) break;
      shown.append(buffer, static_cast<size_t>(got));
    }
    // Cleared before typing, so the next search sees fresh output and loses nothing that the
    // reader shows in answer to this entry.
    shown.clear();
    const std::string line = std::string(entry) + "\n";
    EXPECT_EQ(write(master, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }
  // The reader fills `typed` by reference, so it must have finished before the descriptors are
  // closed and the result is returned.
  reader.join();
  close(terminal);
  close(master);
  return typed;
}

TEST(ReadPasswordTwice, TwoEqualEntriesGiveThePasswordTwoOthersNone) {
  TypedEntries same = TypeTwice("Geheim 9", "Geheim 9");
  ASSERT_TRUE(same.read) << same.problem;
  EXPECT_EQ(same.password, L"Geheim 9");

  TypedEntries differ = TypeTwice("Geheim 9", "Geheim 6");
  EXPECT_FALSE(differ.read);
  EXPECT_TRUE(differ.password.empty());
  EXPECT_EQ(differ.problem, "the two entries of password 2 differ");
}

}  // namespace
