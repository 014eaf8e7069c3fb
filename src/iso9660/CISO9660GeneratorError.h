#pragma once
#include <cstdint>

#include "vexaerr/CVexaError.h"

class CFileSystemItem;

// The errors of the ISO 9660 writer. Their texts are the error library's, looked up by the
// source word "ISO9660GEN" and the code. The family lives in one file: each member only names
// its code and the items it describes.
class CISO9660GeneratorError : public CVexaError {
 public:
  CISO9660GeneratorError(const wchar_t* sourceFile, int32_t line, int32_t code) : CVexaError(sourceFile, line, code) {}
  const wchar_t* GetSource() const override { return L"ISO9660GEN"; }
};

// Adds the error to the calling thread's list and answers its code.
int32_t RaiseISOError(const CISO9660GeneratorError& error);

// Two spaces and the item's ISO 9660 name, as much as fits with its terminator; an empty line
// for a buffer below 5 characters.
uint32_t DescribeErrorItem(wchar_t* buffer, uint32_t length, CFileSystemItem* item);

class CISO9660GeneratorItemError : public CISO9660GeneratorError {
 public:
  CISO9660GeneratorItemError(const wchar_t* sourceFile, int32_t line, int32_t code, CFileSystemItem* first,
                             CFileSystemItem* second = nullptr)
      : CISO9660GeneratorError(sourceFile, line, code), m_first(first), m_second(second) {}
  uint32_t GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer, uint32_t length) const override;
  uint32_t GetDescriptionLine(uint32_t line, wchar_t* buffer, uint32_t length) const override {
    return GetDescriptionLine(line, 0, buffer, length);
  }
  uint32_t GetDescriptionLineCount() const override { return m_second ? 3 : 2; }

 private:
  CFileSystemItem* m_first;
  CFileSystemItem* m_second;
};

class CISO9660GeneratorOutOfMemoryError : public CISO9660GeneratorError {
 public:
  CISO9660GeneratorOutOfMemoryError(const wchar_t* file, int32_t line) : CISO9660GeneratorError(file, line, -4) {}
};

class CISO9660GeneratorIllegalFileStartError : public CISO9660GeneratorItemError {
 public:
  CISO9660GeneratorIllegalFileStartError(const wchar_t* file, int32_t line, CFileSystemItem* item)
      : CISO9660GeneratorItemError(file, line, -5, item) {}
};

class CISO9660GeneratorPrepareFailedError : public CISO9660GeneratorError {
 public:
  CISO9660GeneratorPrepareFailedError(const wchar_t* file, int32_t line) : CISO9660GeneratorError(file, line, -6) {}
};

class CISO9660GeneratorGroupOverflowError : public CISO9660GeneratorItemError {
 public:
  CISO9660GeneratorGroupOverflowError(const wchar_t* file, int32_t line, CFileSystemItem* item)
      : CISO9660GeneratorItemError(file, line, -7, item) {}
};

class CISO9660GeneratorBootImageFileIOError : public CISO9660GeneratorError {
 public:
  CISO9660GeneratorBootImageFileIOError(const wchar_t* file, int32_t line) : CISO9660GeneratorError(file, line, -8) {}
};

class CISO9660GeneratorOutOfSpaceError : public CISO9660GeneratorError {
 public:
  CISO9660GeneratorOutOfSpaceError(const wchar_t* file, int32_t line) : CISO9660GeneratorError(file, line, -9) {}
};

// Information, not a failure: where the image starts.
class CISO9660GeneratorDummyFirstWriteAddrError : public CISO9660GeneratorError {
 public:
  CISO9660GeneratorDummyFirstWriteAddrError(const wchar_t* file, int32_t line, uint32_t address)
      : CISO9660GeneratorError(file, line, -11), m_address(address) {
    SetFatal(false);
  }
  uint32_t GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer, uint32_t length) const override;
  uint32_t GetDescriptionLine(uint32_t line, wchar_t* buffer, uint32_t length) const override {
    return GetDescriptionLine(line, 1, buffer, length);
  }

 private:
  uint32_t m_address;
};

// Two items of one directory whose names are equal in a name space.
class CISO9660GeneratorDoubleJolietNameError : public CISO9660GeneratorItemError {
 public:
  CISO9660GeneratorDoubleJolietNameError(const wchar_t* file, int32_t line, CFileSystemItem* first,
                                         CFileSystemItem* second)
      : CISO9660GeneratorItemError(file, line, -3, first, second) {}
};
