#pragma once

#include <cstdint>

#include "platform/base/ErrorCodes.h"
#include "platform/base/Result.h"
#include "platform/base/WString.h"

// Failures of an FTP connection that are not server replies. They share the reply-code field
// with the server's codes, so they lie above every reply code (100-599).
namespace zavro::ftp {

namespace ftperr {
inline constexpr int ReceiveFailed = 1000;    // the receive failed with a socket error
inline constexpr int InvalidReply = 1001;     // the reply did not begin with a code 100-599
inline constexpr int SocketError = 1002;      // text from the socket-error table
inline constexpr int InvalidArgument = 1003;  // missing or empty path or name
inline constexpr int ResumeRefused = 1004;    // REST refused when resuming
inline constexpr int NotConnected = 1005;     // the operation needs a logged-in connection
inline constexpr int ThreadFailed = 1006;     // a worker thread could not be created
inline constexpr int ServerTimeout = 1007;    // no reply before the time-out, or the server closed
inline constexpr int Cancelled = 1008;        // the user cancelled a transfer
inline constexpr int UnsafeName = 1009;       // a listed name that would leave the target folder
inline constexpr int IncompleteTransfer = 1010;  // fewer bytes than the listed size, or 426
}  // namespace ftperr

// Why an FTP operation failed: the server's reply code or one of the codes above (or, for a local
// file, the platform's error number), and the text to show: the server's reply or our own.
struct FtpFailure {
    int code = 0;
    WString text;
};

// What every operation of a connection returns.
template <class T = void>
using FtpResult = Result<T, FtpFailure>;

// The text of one of the codes above (string 33000 + code).
[[nodiscard]] WString ftpErrorText(int code);

// The text of a socket error: the socket-error table (strings 29000-29014), or the text of
// code 1002 for errors the table does not hold.
[[nodiscard]] WString socketErrorText(ErrorCode error);

}  // namespace zavro::ftp
