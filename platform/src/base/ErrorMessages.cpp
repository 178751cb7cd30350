/*
 * Looks up a fixed English message for an ErrorCode. The messages sit in a constexpr table of code
 * and text pairs. systemErrorMessage binary-searches that table with std::lower_bound and builds a
 * WString from the matching text. A code with no row gives an empty optional rather than a generic
 * message, so each caller picks its own fallback text.
 */
#include "platform/base/ErrorMessages.h"

#include <algorithm>
#include <iterator>

namespace zavro {

namespace {

// One table row. It holds no owned memory: the text points at a static UTF-16 literal that lives
// for the whole run of the program, so the table can be constexpr and shared by all threads
// without a lock.
struct Message {
    // The search key. The rows must run in ascending order of this field, because the binary
    // search below relies on that order.
    ErrorCode code;
    // Null-terminated, since every entry is a u"" literal. A long message may be written as two
    // adjacent literals, which the compiler joins into one string.
    const char16_t* text;
};

// Sorted by code.
constexpr Message kMessages[] = {
    {err::Success, u"The operation completed successfully."},
    {err::InvalidFunction, u"Incorrect function."},
    {err::FileNotFound, u"The system cannot find the file specified."},
    {err::PathNotFound, u"The system cannot find the path specified."},
    {err::TooManyOpenFiles, u"The system cannot open the file."},
    {err::AccessDenied, u"Access is denied."},
    {err::InvalidHandle, u"The handle is invalid."},
    {err::NotEnoughMemory, u"Not enough storage is available to process this command."},
    {err::BadFormat, u"An attempt was made to load a program with an incorrect format."},
    {err::InvalidData, u"The data is invalid."},
    {err::OutOfMemory, u"Not enough storage is available to complete this operation."},
    {err::NotSameDevice, u"The system cannot move the file to a different disk drive."},
    {err::NoMoreFiles, u"There are no more files."},
    {err::WriteProtect, u"The media is write protected."},
    {err::NotReady, u"The device is not ready."},
    {err::Crc, u"Data error (cyclic redundancy check)."},
    {err::Seek, u"The drive cannot locate a specific area or track on the disk."},
    {err::WriteFault, u"The system cannot write to the specified device."},
    {err::ReadFault, u"The system cannot read from the specified device."},
    {err::GenFailure, u"A device attached to the system is not functioning."},
    {err::SharingViolation,
     u"The process cannot access the file because it is being used by another process."},
    {err::LockViolation,
     u"The process cannot access the file because another process has locked a portion of the "
     u"file."},
    {err::HandleEof, u"Reached the end of the file."},
    {err::HandleDiskFull, u"The disk is full."},
    {err::NotSupported, u"The request is not supported."},
    {err::BadNetPath, u"The network path was not found."},
    {err::FileExists, u"The file exists."},
    {err::CannotMake, u"The directory or file cannot be created."},
    {err::InvalidPassword, u"The specified network password is not correct."},
    {err::InvalidParameter, u"The parameter is incorrect."},
    {err::BrokenPipe, u"The pipe has been ended."},
    {err::OpenFailed, u"The system cannot open the device or file specified."},
    {err::DiskFull, u"There is not enough space on the disk."},
    {err::InsufficientBuffer, u"The data area passed to a system call is too small."},
    {err::InvalidName, u"The filename, directory name, or volume label syntax is incorrect."},
    {err::ModuleNotFound, u"The specified module could not be found."},
    {err::ProcNotFound, u"The specified procedure could not be found."},
    {err::DirNotEmpty, u"The directory is not empty."},
    {err::BadPathname, u"The specified path is invalid."},
    {err::Busy, u"The requested resource is in use."},
    {err::AlreadyExists, u"Cannot create a file when that file already exists."},
    {err::BadExeFormat, u"The file is not a valid application."},
    {err::FilenameExcedRange, u"The filename or extension is too long."},
    {err::MoreData, u"More data is available."},
    {err::WaitTimeout, u"The wait operation timed out."},
    {err::NoMoreItems, u"No more data is available."},
    {err::Directory, u"The directory name is invalid."},
    {err::OperationAborted, u"The I/O operation has been aborted."},
    {err::NoAccess, u"Invalid access to memory location."},
    {err::BadDatabase, u"The configuration registry database is corrupt."},
    {err::BadKey, u"The configuration registry key is invalid."},
    {err::CantOpenKey, u"The configuration registry key could not be opened."},
    {err::CantRead, u"The configuration registry key could not be read."},
    {err::CantWrite, u"The configuration registry key could not be written."},
    {err::RegistryCorrupt, u"The registry is corrupted."},
    {err::RegistryIoFailed, u"An I/O operation initiated by the registry failed."},
    {err::KeyDeleted,
     u"Illegal operation attempted on a registry key that has been marked for deletion."},
    {err::NotFound, u"Element not found."},
    {err::Cancelled, u"The operation was canceled by the user."},
    {err::InvalidWindowHandle, u"Invalid window handle."},
    {err::Timeout, u"This operation returned because the timeout period expired."},
    {err::WsaEintr, u"A blocking operation was interrupted."},
    {err::WsaEacces,
     u"An attempt was made to access a socket in a way forbidden by its access permissions."},
    {err::WsaEinval, u"An invalid argument was supplied."},
    {err::WsaEwouldblock, u"A non-blocking socket operation could not be completed immediately."},
    {err::WsaEaddrinuse, u"Only one usage of each socket address is normally permitted."},
    {err::WsaEaddrnotavail, u"The requested address is not valid in its context."},
    {err::WsaEnetdown, u"A socket operation encountered a dead network."},
    {err::WsaEnetunreach, u"A socket operation was attempted to an unreachable network."},
    {err::WsaEconnaborted,
     u"An established connection was aborted by the software in your host machine."},
    {err::WsaEconnreset, u"An existing connection was forcibly closed by the remote host."},
    {err::WsaEnotconn,
     u"A request to send or receive data was disallowed because the socket is not connected."},
    {err::WsaEtimedout,
     u"A connection attempt failed because the connected party did not properly respond after a "
     u"period of time."},
    {err::WsaEconnrefused,
     u"No connection could be made because the target machine actively refused it."},
    {err::WsaEhostunreach, u"A socket operation was attempted to an unreachable host."},
    {err::WsaHostNotFound, u"No such host is known."},
    {err::InternetTimeout, u"The operation timed out."},
    {err::InternetInternalError, u"An internal error occurred."},
    {err::InternetUnrecognizedScheme, u"The URL does not use a recognized protocol."},
    {err::InternetNameNotResolved, u"The server name or address could not be resolved."},
    {err::InternetOperationCancelled, u"The operation was canceled."},
    {err::InternetCannotConnect, u"A connection with the server could not be established."},
    {err::InternetConnectionAborted, u"The connection with the server was terminated abnormally."},
    {err::InternetConnectionReset, u"The connection with the server was reset."},
    {err::HttpInvalidServerResponse, u"The server response could not be parsed."},
};

}  // namespace

// Takes time logarithmic in the table size, with no allocation unless a row matches.
std::optional<WString> systemErrorMessage(ErrorCode code) {
    // lower_bound returns the first row whose code is not less than the wanted one, or the end of
    // the table. The comparator puts the row first and the code second, which is the order
    // lower_bound calls it in. A row placed out of order can make its own code, or a neighbouring
    // one, look absent. If two rows ever shared a code, the first of them would win.
    const auto found = std::lower_bound(std::begin(kMessages), std::end(kMessages), code,
                                        [](const Message& m, ErrorCode c) { return m.code < c; });
    // When the code has no row, the first row not below it belongs to a larger code, so equality
    // is checked as well as the end. For example, a code that falls between two rows finds the
    // larger of the two and is rejected here.
    if (found == std::end(kMessages) || found->code != code)
        return std::nullopt;
    // Builds the message from the row's literal. The caller owns the returned string.
    return WString(found->text);
}

}  // namespace zavro
