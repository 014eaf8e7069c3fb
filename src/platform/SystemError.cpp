#include "platform/SystemError.h"

#include <cerrno>

namespace platform {
namespace {

struct ErrorEntry {
  uint32_t code;
  const wchar_t* message;
};

// Each code's message lives beside it, so that a code never reaches the user without its text.
constexpr ErrorEntry kMessages[] = {
    {kErrorSuccess, L"The operation completed successfully."},
    {kErrorInvalidFunction, L"Incorrect function."},
    {kErrorFileNotFound, L"The system cannot find the file specified."},
    {kErrorPathNotFound, L"The system cannot find the path specified."},
    {kErrorTooManyOpenFiles, L"The system cannot open the file."},
    {kErrorAccessDenied, L"Access is denied."},
    {kErrorInvalidHandle, L"The handle is invalid."},
    {kErrorNotEnoughMemory, L"Not enough memory resources are available to process this command."},
    {kErrorOutOfMemory, L"Not enough storage is available to complete this operation."},
    {kErrorWriteProtect, L"The media is write protected."},
    {kErrorNotReady, L"The device is not ready."},
    {kErrorSeek, L"The drive cannot locate a specific area or track on the disk."},
    {kErrorWriteFault, L"The system cannot write to the specified device."},
    {kErrorReadFault, L"The system cannot read from the specified device."},
    {kErrorGenFailure, L"A device attached to the system is not functioning."},
    {kErrorSharingViolation, L"The process cannot access the file because it is being used by another process."},
    {kErrorLockViolation, L"The process cannot access the file because another process has locked a portion of the file."},
    {kErrorHandleEof, L"Reached the end of the file."},
    {kErrorHandleDiskFull, L"The disk is full."},
    {kErrorNotSupported, L"The request is not supported."},
    {kErrorFileExists, L"The file exists."},
    {kErrorInvalidParameter, L"The parameter is incorrect."},
    {kErrorBrokenPipe, L"The pipe has been ended."},
    {kErrorBufferOverflow, L"The file name is too long."},
    {kErrorDiskFull, L"There is not enough space on the disk."},
    {kErrorCallNotImplemented, L"This function is not supported on this system."},
    {kErrorInsufficientBuffer, L"The data area passed to a system call is too small."},
    {kErrorInvalidName, L"The filename, directory name, or volume label syntax is incorrect."},
    {kErrorNegativeSeek, L"An attempt was made to move the file pointer before the beginning of the file."},
    {kErrorDirNotEmpty, L"The directory is not empty."},
    {kErrorBusy, L"The requested resource is in use."},
    {kErrorAlreadyExists, L"Cannot create a file when that file already exists."},
    {kErrorFilenameExcedRange, L"The filename or extension is too long."},
    {kErrorFileTooLarge, L"The file size exceeds the limit allowed and cannot be saved."},
    {kErrorWaitTimeout, L"The wait operation timed out."},
    {kErrorDirectory, L"The directory name is invalid."},
    {kErrorTooManyPosts, L"Too many posts were made to a semaphore."},
    {kErrorNoUnicodeTranslation, L"No mapping for the Unicode character exists in the target multi-byte code page."},
    {kErrorInvalidUserBuffer, L"The supplied user buffer is not valid for the requested operation."},
};

struct ErrnoEntry {
  int errnoValue;
  uint32_t code;
};

constexpr ErrnoEntry kErrnoCodes[] = {
    {0, kErrorSuccess},
    {ENOENT, kErrorFileNotFound},
    {ENOTDIR, kErrorPathNotFound},
    {ELOOP, kErrorPathNotFound},
    {EMFILE, kErrorTooManyOpenFiles},
    {ENFILE, kErrorTooManyOpenFiles},
    {EACCES, kErrorAccessDenied},
    {EPERM, kErrorAccessDenied},
    {EBADF, kErrorInvalidHandle},
    {ENOMEM, kErrorNotEnoughMemory},
    {EROFS, kErrorWriteProtect},
    {ENXIO, kErrorNotReady},
    {ENODEV, kErrorNotReady},
    {ESPIPE, kErrorSeek},
    {EIO, kErrorGenFailure},
    {ETXTBSY, kErrorSharingViolation},
    {ENOLCK, kErrorLockViolation},
    {ENOSYS, kErrorCallNotImplemented},
    {EOPNOTSUPP, kErrorNotSupported},
    {EEXIST, kErrorFileExists},
    {EINVAL, kErrorInvalidParameter},
    {EFAULT, kErrorInvalidUserBuffer},
    {EPIPE, kErrorBrokenPipe},
    {ENOSPC, kErrorDiskFull},
    {EDQUOT, kErrorDiskFull},
    {ERANGE, kErrorInsufficientBuffer},
    {ENAMETOOLONG, kErrorFilenameExcedRange},
    {ENOTEMPTY, kErrorDirNotEmpty},
    {EBUSY, kErrorBusy},
    {EFBIG, kErrorFileTooLarge},
    {EOVERFLOW, kErrorFileTooLarge},
    {ETIMEDOUT, kErrorWaitTimeout},
    {EISDIR, kErrorAccessDenied},
    {EILSEQ, kErrorNoUnicodeTranslation},
    {EAGAIN, kErrorNotEnoughMemory},
};

thread_local uint32_t t_lastError = kErrorSuccess;

}  // namespace

uint32_t SystemErrorFromErrno(int errnoValue) {
  for (const ErrnoEntry& entry : kErrnoCodes) {
    if (entry.errnoValue == errnoValue) return entry.code;
  }
  return kErrorGenFailure;
}

std::wstring SystemErrorMessage(uint32_t code) {
  for (const ErrorEntry& entry : kMessages) {
    if (entry.code == code) return entry.message;
  }
  return {};
}

uint32_t GetLastError() { return t_lastError; }

void SetLastError(uint32_t code) { t_lastError = code; }

uint32_t SetLastErrorFromErrno() {
  t_lastError = SystemErrorFromErrno(errno);
  return t_lastError;
}

}  // namespace platform
