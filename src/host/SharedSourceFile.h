#pragma once
#include <string>

// A source file's descriptor, shared between the file the generator reads and the copies of its
// data that wait to be written into the image: the generator closes its file as soon as it has
// read to the end, while the last of those copies may still be queued.
class SharedSourceFile {
 public:
  SharedSourceFile(int descriptor, std::wstring path) : m_descriptor(descriptor), m_path(std::move(path)) {}
  SharedSourceFile(const SharedSourceFile&) = delete;
  SharedSourceFile& operator=(const SharedSourceFile&) = delete;
  ~SharedSourceFile();

  int Descriptor() const { return m_descriptor; }
  const std::wstring& Path() const { return m_path; }
  // Closes the descriptor now; 0 or the errno of the failed close.
  int Close();

 private:
  int m_descriptor;
  std::wstring m_path;
};
