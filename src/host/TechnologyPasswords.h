#pragma once
#include <string>

// The technology's two passwords as the host reads them: from a file or typed at the terminal,
// never from the command line, where every user of the machine can read them. Problems name
// what went wrong, never the text read.
struct TechnologyPasswords {
  TechnologyPasswords() = default;
  TechnologyPasswords(const TechnologyPasswords&) = delete;
  TechnologyPasswords& operator=(const TechnologyPasswords&) = delete;
  ~TechnologyPasswords();

  std::wstring password1;
  std::wstring password2;
};

// The first line is password 1, the second password 2 (LF or CR LF line ends, UTF-8); a file
// of one line leaves password 2 empty. False, with the problem set, when the file cannot be
// read, is not UTF-8 or holds more than two lines.
bool ReadPasswordFile(const std::string& path, TechnologyPasswords& passwords,
                      std::string& problem);

// Reads one line from the terminal fd with echo off (restored afterwards, also on failure);
// the prompt goes to the same terminal. False, with the problem set, when fd is no terminal or
// the line is not UTF-8.
bool ReadPasswordFromTerminal(int fd, const std::string& prompt, std::wstring& password,
                              std::string& problem);

// The password named `name` typed twice at the terminal, so that a slip of the finger does not
// lock the files away for good. False, with the problem set and the password empty, when either
// reading fails or the two differ.
bool ReadPasswordTwice(int fd, const std::string& name, std::wstring& password, std::string& problem);

// Overwrites the text before its memory is given back.
void WipeText(std::string& text);
void WipeText(std::wstring& text);
