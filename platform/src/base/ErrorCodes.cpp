/*
 * Translates POSIX errno values into the program's ErrorCode values and keeps a last-error code
 * for each thread. socketErrorFromErrno checks the socket-related errno values first and passes
 * every other value to errorFromErrno, so a value such as ENOENT gets the same code from both. The
 * last error lives in a thread_local, so a setLastError on one thread is never seen by lastError
 * on another, and each thread starts out at Success.
 */
#include "platform/base/ErrorCodes.h"

#include <cerrno>

namespace zavro {

namespace {
thread_local ErrorCode t_lastError = err::Success;
}

// Several errno values share one code: EACCES and EPERM both give AccessDenied, and ENOSPC, EDQUOT
// and EFBIG all give DiskFull. Zero gives Success. Any value not listed, including a negative one,
// falls to GenFailure, which is also the code EIO gets, so the two cannot be told apart
// afterwards.
ErrorCode errorFromErrno(int errnoValue) noexcept {
    switch (errnoValue) {
        case 0:
            return err::Success;
        case ENOENT:
            return err::FileNotFound;
        case ENOTDIR:
            return err::PathNotFound;
        case EACCES:
        case EPERM:
            return err::AccessDenied;
        case EROFS:
            return err::WriteProtect;
        case EEXIST:
            return err::AlreadyExists;
        case ENOTEMPTY:
            return err::DirNotEmpty;
        case EISDIR:
            return err::Directory;
        case EMFILE:
        case ENFILE:
            return err::TooManyOpenFiles;
        case ENOMEM:
            return err::NotEnoughMemory;
        case ENOSPC:
        case EDQUOT:
            return err::DiskFull;
        case EBADF:
            return err::InvalidHandle;
        case EINVAL:
            return err::InvalidParameter;
        case ENAMETOOLONG:
            return err::FilenameExcedRange;
        case EXDEV:
            return err::NotSameDevice;
        case EBUSY:
        case ETXTBSY:
            return err::SharingViolation;
        // In this general mapping EAGAIN means a lock conflict; socketErrorFromErrno catches
        // EAGAIN first and gives WsaEwouldblock instead.
        case EAGAIN:
            return err::LockViolation;
        case ENOTSUP:
            return err::NotSupported;
        case EIO:
            return err::GenFailure;
        case ELOOP:
            return err::CantResolveLinks;
        case ETIMEDOUT:
            return err::Timeout;
        case ECANCELED:
            return err::Cancelled;
        case EPIPE:
            return err::BrokenPipe;
        case ENOEXEC:
            return err::BadExeFormat;
        case EFBIG:
            return err::DiskFull;
        case ENODEV:
        case ENXIO:
            return err::NotReady;
        default:
            return err::GenFailure;
    }
}

// Socket callers get the Wsa codes. EPIPE is folded into WsaEconnreset here, while errorFromErrno
// turns the same value into BrokenPipe.
ErrorCode socketErrorFromErrno(int errnoValue) noexcept {
    switch (errnoValue) {
        case 0:
            return err::Success;
        case EINTR:
            return err::WsaEintr;
        case EBADF:
            return err::WsaEbadf;
        case EACCES:
            return err::WsaEacces;
        case EFAULT:
            return err::WsaEfault;
        case EINVAL:
            return err::WsaEinval;
        case EMFILE:
            return err::WsaEmfile;
        case EAGAIN:
            return err::WsaEwouldblock;
        case EINPROGRESS:
            return err::WsaEinprogress;
        case EALREADY:
            return err::WsaEalready;
        case ENOTSOCK:
            return err::WsaEnotsock;
        case EDESTADDRREQ:
            return err::WsaEdestaddrreq;
        case EMSGSIZE:
            return err::WsaEmsgsize;
        case EPROTOTYPE:
            return err::WsaEprototype;
        case ENOPROTOOPT:
            return err::WsaEnoprotoopt;
        case EPROTONOSUPPORT:
            return err::WsaEprotonosupport;
        case ESOCKTNOSUPPORT:
            return err::WsaEsocktnosupport;
        case EOPNOTSUPP:
            return err::WsaEopnotsupp;
        case EPFNOSUPPORT:
            return err::WsaEpfnosupport;
        case EAFNOSUPPORT:
            return err::WsaEafnosupport;
        case EADDRINUSE:
            return err::WsaEaddrinuse;
        case EADDRNOTAVAIL:
            return err::WsaEaddrnotavail;
        case ENETDOWN:
            return err::WsaEnetdown;
        case ENETUNREACH:
            return err::WsaEnetunreach;
        case ENETRESET:
            return err::WsaEnetreset;
        case ECONNABORTED:
            return err::WsaEconnaborted;
        case ECONNRESET:
        case EPIPE:
            return err::WsaEconnreset;
        case ENOBUFS:
            return err::WsaEnobufs;
        case EISCONN:
            return err::WsaEisconn;
        case ENOTCONN:
            return err::WsaEnotconn;
        case ESHUTDOWN:
            return err::WsaEshutdown;
        case ETIMEDOUT:
            return err::WsaEtimedout;
        case ECONNREFUSED:
            return err::WsaEconnrefused;
        case EHOSTDOWN:
            return err::WsaEhostdown;
        case EHOSTUNREACH:
            return err::WsaEhostunreach;
        // Values with no socket meaning, e.g. ENOENT or ENOSPC, take the general mapping, so an
        // unknown value still ends as GenFailure.
        default:
            return errorFromErrno(errnoValue);
    }
}

// Returns the code most recently stored by this thread, or Success if this thread never stored
// one.
ErrorCode lastError() noexcept {
    return t_lastError;
}

// Only the calling thread's copy changes; other threads keep their own last error.
void setLastError(ErrorCode code) noexcept {
    t_lastError = code;
}

}  // namespace zavro
