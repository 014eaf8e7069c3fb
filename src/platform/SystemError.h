#pragma once
// The system error codes that callers of the file, thread and text layers receive. They keep
// the numbering of the platform the generator was first written for, because hosts and stored
// error lists compare against those numbers.
#include <cstdint>
#include <string>

namespace platform {

enum SystemErrorCode : uint32_t {
  kErrorSuccess = 0,
  kErrorInvalidFunction = 1,
  kErrorFileNotFound = 2,
  kErrorPathNotFound = 3,
  kErrorTooManyOpenFiles = 4,
  kErrorAccessDenied = 5,
  kErrorInvalidHandle = 6,
  kErrorNotEnoughMemory = 8,
  kErrorOutOfMemory = 14,
  kErrorWriteProtect = 19,
  kErrorNotReady = 21,
  kErrorSeek = 25,
  kErrorWriteFault = 29,
  kErrorReadFault = 30,
  kErrorGenFailure = 31,
  kErrorSharingViolation = 32,
  kErrorLockViolation = 33,
  kErrorHandleEof = 38,
  kErrorHandleDiskFull = 39,
  kErrorNotSupported = 50,
  kErrorFileExists = 80,
  kErrorInvalidParameter = 87,
  kErrorBrokenPipe = 109,
  kErrorBufferOverflow = 111,
  kErrorDiskFull = 112,
  kErrorCallNotImplemented = 120,
  kErrorInsufficientBuffer = 122,
  kErrorInvalidName = 123,
  kErrorNegativeSeek = 131,
  kErrorDirNotEmpty = 145,
  kErrorBusy = 170,
  kErrorAlreadyExists = 183,
  kErrorFilenameExcedRange = 206,
  kErrorFileTooLarge = 223,
  kErrorWaitTimeout = 258,
  kErrorDirectory = 267,
  kErrorTooManyPosts = 298,
  kErrorNoUnicodeTranslation = 1113,
  kErrorInvalidUserBuffer = 1784,
};

// The code for an errno value; every errno without an entry becomes kErrorGenFailure.
uint32_t SystemErrorFromErrno(int errnoValue);

// The system's message for a code, or an empty text when it has none.
std::wstring SystemErrorMessage(uint32_t code);

// The calling thread's last error, as the file and thread layers leave it.
uint32_t GetLastError();
void SetLastError(uint32_t code);
// Stores the code for the current errno as the last error and answers it.
uint32_t SetLastErrorFromErrno();

}  // namespace platform
