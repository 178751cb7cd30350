/*
 * Fixed numbers for the platform's errors, in three groups: general and file-system failures,
 * socket failures, and internet and HTTP transfers. Every value is distinct, and no value repeats
 * across the groups, so a number alone names one error. The header also declares the conversions
 * from host errno values and a last-error slot that is set and read through a pair of calls.
 */
#pragma once

#include <cstdint>

// The platform's error numbers. Messages, texts and stored results use these values, so the
// device layer reports every failure with one of them.
namespace zavro {

using ErrorCode = std::uint32_t;

namespace err {
// Zero means no error. Result<void> is ok exactly when it holds this value, and Result::error()
// returns it for a success.
inline constexpr ErrorCode Success = 0;
inline constexpr ErrorCode InvalidFunction = 1;
inline constexpr ErrorCode FileNotFound = 2;
inline constexpr ErrorCode PathNotFound = 3;
inline constexpr ErrorCode TooManyOpenFiles = 4;
inline constexpr ErrorCode AccessDenied = 5;
inline constexpr ErrorCode InvalidHandle = 6;
// NotEnoughMemory (8) and OutOfMemory (14) are separate values, so a caller that checks for low
// memory must test both.
inline constexpr ErrorCode NotEnoughMemory = 8;
inline constexpr ErrorCode InvalidData = 13;
inline constexpr ErrorCode OutOfMemory = 14;
inline constexpr ErrorCode InvalidDrive = 15;
inline constexpr ErrorCode CurrentDirectory = 16;
inline constexpr ErrorCode NotSameDevice = 17;
inline constexpr ErrorCode NoMoreFiles = 18;
inline constexpr ErrorCode WriteProtect = 19;
inline constexpr ErrorCode NotReady = 21;
inline constexpr ErrorCode Crc = 23;
inline constexpr ErrorCode Seek = 25;
inline constexpr ErrorCode WriteFault = 29;
inline constexpr ErrorCode ReadFault = 30;
inline constexpr ErrorCode GenFailure = 31;
inline constexpr ErrorCode SharingViolation = 32;
inline constexpr ErrorCode LockViolation = 33;
// The end-of-file and disk-full conditions each have two numbers here: HandleEof 38 with
// HandleDiskFull 39, and DiskFull 112. Callers must match the exact value they expect.
inline constexpr ErrorCode HandleEof = 38;
inline constexpr ErrorCode HandleDiskFull = 39;
inline constexpr ErrorCode NotSupported = 50;
inline constexpr ErrorCode BadNetPath = 53;
inline constexpr ErrorCode NetworkBusy = 54;
inline constexpr ErrorCode UnexpectedNetworkError = 59;
inline constexpr ErrorCode BadNetName = 67;
inline constexpr ErrorCode FileExists = 80;
inline constexpr ErrorCode CannotMake = 82;
inline constexpr ErrorCode InvalidPassword = 86;
inline constexpr ErrorCode InvalidParameter = 87;
inline constexpr ErrorCode BrokenPipe = 109;
inline constexpr ErrorCode OpenFailed = 110;
inline constexpr ErrorCode BufferOverflow = 111;
inline constexpr ErrorCode DiskFull = 112;
inline constexpr ErrorCode CallNotImplemented = 120;
inline constexpr ErrorCode InsufficientBuffer = 122;
inline constexpr ErrorCode InvalidName = 123;
inline constexpr ErrorCode ModuleNotFound = 126;
inline constexpr ErrorCode ProcNotFound = 127;
inline constexpr ErrorCode DirNotEmpty = 145;
inline constexpr ErrorCode Busy = 170;
inline constexpr ErrorCode AlreadyExists = 183;
inline constexpr ErrorCode BadExeFormat = 193;
inline constexpr ErrorCode FilenameExcedRange = 206;
inline constexpr ErrorCode FileTooLarge = 223;
inline constexpr ErrorCode MoreData = 234;
inline constexpr ErrorCode WaitTimeout = 258;
inline constexpr ErrorCode NoMoreItems = 259;
inline constexpr ErrorCode Directory = 267;
inline constexpr ErrorCode NotOwner = 288;
inline constexpr ErrorCode PartialCopy = 299;
// NegativeSeek (131), BadPathname (161) and BadFormat (11) are listed after larger numbers, so
// this list is not in numeric order and a range cannot be read from position.
inline constexpr ErrorCode NegativeSeek = 131;
inline constexpr ErrorCode InvalidAddress = 487;
inline constexpr ErrorCode OperationAborted = 995;
inline constexpr ErrorCode IoPending = 997;
inline constexpr ErrorCode NoAccess = 998;
inline constexpr ErrorCode BadPathname = 161;
inline constexpr ErrorCode BadFormat = 11;
// The registry-related numbers (1009 to 1018) are grouped here but not listed in order.
inline constexpr ErrorCode KeyDeleted = 1018;
inline constexpr ErrorCode BadDatabase = 1009;
inline constexpr ErrorCode BadKey = 1010;
inline constexpr ErrorCode CantOpenKey = 1011;
inline constexpr ErrorCode CantRead = 1012;
inline constexpr ErrorCode CantWrite = 1013;
inline constexpr ErrorCode RegistryCorrupt = 1015;
inline constexpr ErrorCode RegistryIoFailed = 1016;
inline constexpr ErrorCode InvalidFlags = 1004;
inline constexpr ErrorCode InvalidWindowHandle = 1400;
inline constexpr ErrorCode ClassAlreadyExists = 1410;
inline constexpr ErrorCode ClassDoesNotExist = 1411;
inline constexpr ErrorCode Cancelled = 1223;
inline constexpr ErrorCode NotFound = 1168;
inline constexpr ErrorCode NoNetOrBadPath = 1203;
// NotConnected, at 2250, is the largest number in the general group and is still below the socket
// numbers, which start at 10004.
inline constexpr ErrorCode NotConnected = 2250;
inline constexpr ErrorCode Timeout = 1460;
inline constexpr ErrorCode DiskOperationFailed = 1127;
inline constexpr ErrorCode CantResolveLinks = 1921;

// Windows Sockets errors.
inline constexpr ErrorCode WsaEintr = 10004;
// The socket numbers run from 10004 to 10093, with gaps. The name-lookup failures that follow
// start again at 11001.
inline constexpr ErrorCode WsaEbadf = 10009;
inline constexpr ErrorCode WsaEacces = 10013;
inline constexpr ErrorCode WsaEfault = 10014;
inline constexpr ErrorCode WsaEinval = 10022;
inline constexpr ErrorCode WsaEmfile = 10024;
inline constexpr ErrorCode WsaEwouldblock = 10035;
inline constexpr ErrorCode WsaEinprogress = 10036;
inline constexpr ErrorCode WsaEalready = 10037;
inline constexpr ErrorCode WsaEnotsock = 10038;
inline constexpr ErrorCode WsaEdestaddrreq = 10039;
inline constexpr ErrorCode WsaEmsgsize = 10040;
inline constexpr ErrorCode WsaEprototype = 10041;
inline constexpr ErrorCode WsaEnoprotoopt = 10042;
inline constexpr ErrorCode WsaEprotonosupport = 10043;
inline constexpr ErrorCode WsaEsocktnosupport = 10044;
inline constexpr ErrorCode WsaEopnotsupp = 10045;
inline constexpr ErrorCode WsaEpfnosupport = 10046;
inline constexpr ErrorCode WsaEafnosupport = 10047;
inline constexpr ErrorCode WsaEaddrinuse = 10048;
inline constexpr ErrorCode WsaEaddrnotavail = 10049;
inline constexpr ErrorCode WsaEnetdown = 10050;
inline constexpr ErrorCode WsaEnetunreach = 10051;
inline constexpr ErrorCode WsaEnetreset = 10052;
inline constexpr ErrorCode WsaEconnaborted = 10053;
inline constexpr ErrorCode WsaEconnreset = 10054;
inline constexpr ErrorCode WsaEnobufs = 10055;
inline constexpr ErrorCode WsaEisconn = 10056;
inline constexpr ErrorCode WsaEnotconn = 10057;
inline constexpr ErrorCode WsaEshutdown = 10058;
inline constexpr ErrorCode WsaEtimedout = 10060;
inline constexpr ErrorCode WsaEconnrefused = 10061;
inline constexpr ErrorCode WsaEhostdown = 10064;
inline constexpr ErrorCode WsaEhostunreach = 10065;
inline constexpr ErrorCode WsaNotInitialised = 10093;
inline constexpr ErrorCode WsaHostNotFound = 11001;
inline constexpr ErrorCode WsaTryAgain = 11002;
inline constexpr ErrorCode WsaNoRecovery = 11003;
inline constexpr ErrorCode WsaNoData = 11004;

// Internet and HTTP transfers.
inline constexpr ErrorCode InternetTimeout = 12002;
// The transfer numbers start at 12002, above every socket number, so the three groups never
// overlap.
inline constexpr ErrorCode InternetInternalError = 12004;
inline constexpr ErrorCode InternetUnrecognizedScheme = 12006;
inline constexpr ErrorCode InternetNameNotResolved = 12007;
inline constexpr ErrorCode InternetOperationCancelled = 12017;
inline constexpr ErrorCode InternetCannotConnect = 12029;
inline constexpr ErrorCode InternetConnectionAborted = 12030;
inline constexpr ErrorCode InternetConnectionReset = 12031;
inline constexpr ErrorCode HttpInvalidServerResponse = 12152;
}  // namespace err

// Maps a host errno value to the platform's number for a file-system or general call.
[[nodiscard]] ErrorCode errorFromErrno(int errnoValue) noexcept;

// Maps a host errno value to the platform's number for a socket call.
[[nodiscard]] ErrorCode socketErrorFromErrno(int errnoValue) noexcept;

// The calling thread's last error, as the platform keeps it.
[[nodiscard]] ErrorCode lastError() noexcept;
// The counterpart of lastError: the code stored here is what lastError reports afterwards for the
// same thread.
void setLastError(ErrorCode code) noexcept;

}  // namespace zavro
