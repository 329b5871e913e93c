/*
 * Turns error numbers into message text, maps POSIX errno values onto Win32 numbers and holds one
 * last-error number for each thread. The two translators work by switch alone and never touch the
 * stored number, so code that wants a failed POSIX call reported through GetLastError passes errno
 * to ErrorFromErrno and hands the result to SetLastError itself. Both have a default branch, so an
 * unlisted number still gives a usable answer.
 */
#include "platform/base/win_error.h"

#include <cerrno>

namespace plat {

namespace {
// One copy per thread, starting at 0 (ERROR_SUCCESS), so a failure on one thread cannot overwrite
// the number another is about to read.
thread_local DWORD t_lastError = 0;
}

// The constants are case labels, so giving two of them the same value would stop this from
// compiling. STILL_ACTIVE shares 259 with ERROR_NO_MORE_ITEMS, so that exit code passed here reads
// "No more data is available."
std::string ErrorText(LONG code) {
  switch (code) {
    case ERROR_SUCCESS: return "The operation completed successfully.";
    case ERROR_INVALID_FUNCTION: return "Incorrect function.";
    case ERROR_FILE_NOT_FOUND: return "The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND: return "The system cannot find the path specified.";
    case ERROR_TOO_MANY_OPEN_FILES: return "The system cannot open the file.";
    case ERROR_ACCESS_DENIED: return "Access is denied.";
    case ERROR_INVALID_HANDLE: return "The handle is invalid.";
    case ERROR_NOT_ENOUGH_MEMORY: return "Not enough memory resources are available to process this command.";
    case ERROR_INVALID_DATA: return "The data is invalid.";
    case ERROR_OUTOFMEMORY: return "Not enough storage is available to complete this operation.";
    case ERROR_WRITE_PROTECT: return "The media is write protected.";
    case ERROR_NOT_READY: return "The device is not ready.";
    case ERROR_WRITE_FAULT: return "The system cannot write to the specified device.";
    case ERROR_READ_FAULT: return "The system cannot read from the specified device.";
    case ERROR_SHARING_VIOLATION:
      return "The process cannot access the file because it is being used by another process.";
    case ERROR_HANDLE_EOF: return "Reached the end of the file.";
    case ERROR_NOT_SUPPORTED: return "The request is not supported.";
    case ERROR_FILE_EXISTS: return "The file exists.";
    case ERROR_INVALID_PARAMETER: return "The parameter is incorrect.";
    case ERROR_BROKEN_PIPE: return "The pipe has been ended.";
    case ERROR_DISK_FULL: return "There is not enough space on the disk.";
    case ERROR_INSUFFICIENT_BUFFER: return "The data area passed to a system call is too small.";
    case ERROR_INVALID_NAME: return "The filename, directory name, or volume label syntax is incorrect.";
    case ERROR_MOD_NOT_FOUND: return "The specified module could not be found.";
    case ERROR_PROC_NOT_FOUND: return "The specified procedure could not be found.";
    case ERROR_DIR_NOT_EMPTY: return "The directory is not empty.";
    case ERROR_BAD_PATHNAME: return "The specified path is invalid.";
    case ERROR_BUSY: return "The requested resource is in use.";
    case ERROR_ALREADY_EXISTS: return "Cannot create a file when that file already exists.";
    case ERROR_MORE_DATA: return "More data is available.";
    case ERROR_NO_MORE_ITEMS: return "No more data is available.";
    case ERROR_NOT_OWNER: return "Attempt to release mutex not owned by caller.";
    case ERROR_TIMEOUT: return "This operation returned because the timeout period expired.";
    case ERROR_BADDB: return "The configuration registry database is corrupt.";
    case ERROR_BADKEY: return "The configuration registry key is invalid.";
    case ERROR_CANTOPEN: return "The configuration registry key could not be opened.";
    case ERROR_CANTREAD: return "The configuration registry key could not be read.";
    case ERROR_CANTWRITE: return "The configuration registry key could not be written.";
    case ERROR_KEY_DELETED: return "Illegal operation attempted on a registry key that has been marked for deletion.";
    case ERROR_SERVICE_DOES_NOT_EXIST: return "The specified service does not exist as an installed service.";
    case ERROR_DLL_INIT_FAILED: return "A dynamic link library (DLL) initialization routine failed.";
    case ERROR_NOT_FOUND: return "Element not found.";
    // The number is printed as a signed decimal: 5000 gives "Unknown error 5000.", and a DWORD
    // such as 0x80004005 arrives as a negative LONG and gives "Unknown error -2147467259."
    default: return "Unknown error " + std::to_string(code) + ".";
  }
}

// Pass errno on directly after the failed call, since a later library call may change it. The
// mapping loses detail, so the errno value cannot be recovered from the result.
LONG ErrorFromErrno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    // POSIX reports ENOENT for a missing directory in the path as well as for a missing file, so
    // ERROR_PATH_NOT_FOUND comes only from ENOTDIR.
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    // The result is 183, not ERROR_FILE_EXISTS (80); callers that test for an existing file must
    // compare with this one.
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC: return ERROR_DISK_FULL;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    case EBUSY: return ERROR_BUSY;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case EIO: return ERROR_READ_FAULT;
    // A nonzero errno without a case of its own still comes out as a failure, never as
    // ERROR_SUCCESS.
    default: return ERROR_INVALID_FUNCTION;
  }
}

// Reading does not clear the number; it stays until this thread calls SetLastError again.
DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

}  // namespace plat
