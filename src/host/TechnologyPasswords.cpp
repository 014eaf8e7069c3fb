/*
 * Reads passwords from a file or a terminal and turns their UTF-8 bytes into wide strings, wiping
 * the buffers used on the way. Both readers gather raw bytes in a buffer sized beforehand, decode
 * views of it through DecodeInto and wipe it before they report the result. ReadPasswordTwice runs
 * the terminal reader twice and compares the entries.
 */
#include "host/TechnologyPasswords.h"

#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "platform/PathEncoding.h"

namespace {

// A password file is a few bytes; anything much larger is not one.
constexpr std::streamsize kMaximumFileBytes = 64 * 1024;
constexpr size_t kMaximumLineBytes = 4096;

template <typename Text>
void WipeChars(Text& text) {
  // Stores through a volatile pointer must be carried out, so the compiler cannot drop them
  // although the memory is about to be freed. clear() comes last because size() bounds the loop.
  volatile auto* p = text.data();
  for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
  text.clear();
}

std::string_view WithoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Leaves out untouched when decoding fails, so a caller has nothing new to wipe on that path.
bool DecodeInto(std::string_view bytes, std::wstring& out) {
  std::optional<std::wstring> text = platform::PathFromUtf8(WithoutLineEnd(bytes));
  if (!text) return false;
  out.assign(*text);
  WipeChars(*text);
  return true;
}

}  // namespace

void WipeText(std::string& text) { WipeChars(text); }
void WipeText(std::wstring& text) { WipeChars(text); }

TechnologyPasswords::~TechnologyPasswords() {
  WipeText(password1);
  WipeText(password2);
}

bool ReadPasswordFile(const std::string& path, TechnologyPasswords& passwords,
                      std::string& problem) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    problem = "the password file " + path + " cannot be read";
    return false;
  }
  // One byte beyond the limit is asked for: 65536 bytes pass, 65537 show that the file is too
  // large. A shorter file sets failbit and eofbit but not badbit, hence the test of bad() below.
  std::string content(static_cast<size_t>(kMaximumFileBytes) + 1, '\0');
  file.read(content.data(), kMaximumFileBytes + 1);
  const std::streamsize got = file.gcount();
  if (file.bad() || got > kMaximumFileBytes) {
    WipeText(content);
    problem = "the password file " + path + " cannot be read or is too large";
    return false;
  }
  content.resize(static_cast<size_t>(got));

  // Views into the one buffer, so no copy of a password is left behind unwiped.
  std::string_view lines[3];
  size_t count = 0;
  // A line end closes a line and opens none: "a\nb\n" gives two lines, "a\nb\n\n" a third, empty
  // one, which is refused. An empty file gives none and leaves both passwords empty.
  for (size_t start = 0; start < content.size() && count < 3; ++count) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    lines[count] = std::string_view(content).substr(start, end - start);
    start = end + 1;
  }
  if (count > 2) {
    WipeText(content);
    problem = "the password file " + path + " holds more than two lines";
    return false;
  }
  std::wstring first;
  std::wstring second;
  const bool decoded = (count < 1 || DecodeInto(lines[0], first)) &&
                       (count < 2 || DecodeInto(lines[1], second));
  WipeText(content);
  if (!decoded) {
    // The second line is decoded last, so on failure only first can hold anything.
    WipeText(first);
    problem = "the password file " + path + " is not UTF-8 text";
    return false;
  }
  passwords.password1.assign(first);
  passwords.password2.assign(second);
  WipeText(first);
  WipeText(second);
  return true;
}

bool ReadPasswordFromTerminal(int fd, const std::string& prompt, std::wstring& password,
                              std::string& problem) {
  termios saved{};
  if (!isatty(fd) || tcgetattr(fd, &saved) != 0) {
    problem = "passwords are read from a terminal or a password file";
    return false;
  }
  termios silent = saved;
  silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  // ECHONL still echoes the newline, so the cursor moves on while the typed characters stay
  // hidden.
  silent.c_lflag |= ECHONL;
  if (tcsetattr(fd, TCSAFLUSH, &silent) != 0) {
    problem = "the terminal's echo cannot be turned off";
    return false;
  }
  if (!prompt.empty() && write(fd, prompt.data(), prompt.size()) < 0) {
    // Without the prompt the user still types the password; nothing to undo.
  }
  // Room for the whole line up front: growing the buffer would leave copies behind.
  std::string line(kMaximumLineBytes, '\0');
  size_t length = 0;
  char c = 0;
  ssize_t got = 0;
  while (length < kMaximumLineBytes && (got = read(fd, &c, 1)) == 1 && c != '\n') line[length++] = c;
  c = 0;
  // Comes before the checks so that each return below finds the echo restored. TCSAFLUSH also
  // discards the unread rest of an overlong line, which the next read would otherwise take.
  tcsetattr(fd, TCSAFLUSH, &saved);
  // A full buffer means no newline was seen, so the longest line taken has 4095 bytes. End of
  // input closes a line as a newline does.
  if (got < 0 || length == kMaximumLineBytes) {
    WipeText(line);
    problem = "the password could not be read from the terminal";
    return false;
  }
  const bool decoded = DecodeInto(std::string_view(line).substr(0, length), password);
  WipeText(line);
  if (!decoded) {
    problem = "the password typed is not UTF-8 text";
    return false;
  }
  return true;
}

bool ReadPasswordTwice(int fd, const std::string& name, std::wstring& password, std::string& problem) {
  std::wstring again;
  if (!ReadPasswordFromTerminal(fd, "udfgen: " + name + ": ", password, problem) ||
      !ReadPasswordFromTerminal(fd, "udfgen: " + name + " again: ", again, problem)) {
    WipeText(password);
    return false;
  }
  const bool same = again == password;
  WipeText(again);
  if (!same) {
    WipeText(password);
    problem = "the two entries of " + name + " differ";
  }
  return same;
}
