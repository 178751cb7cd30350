/*
 * Turns FTP result codes and socket errors into loadable message texts. FTP codes map by offset
 * from a base text id, and socket errors go through a fixed table; a socket error missing from the
 * table falls back to the generic FTP socket-error text.
 */
#include "ftp/FtpError.h"

#include <utility>

#include "support/Texts.h"

namespace zavro::ftp {

namespace {

constexpr std::uint32_t kFtpErrorTexts = 33000;

constexpr std::pair<ErrorCode, std::uint32_t> kSocketErrorTexts[] = {
    {err::Success, 29000},         {err::WsaNotInitialised, 29001}, {err::WsaEaddrnotavail, 29002},
    {err::WsaEhostunreach, 29003}, {err::WsaEconnrefused, 29005},   {err::WsaEnotconn, 29006},
    {err::WsaEnotsock, 29007},     {err::WsaEintr, 29008},          {err::WsaEalready, 29009},
    {err::WsaEacces, 29010},       {err::WsaEtimedout, 29011},      {err::WsaEconnreset, 29012},
    {err::WsaEnetdown, 29013},     {err::WsaHostNotFound, 29014},
};

}  // namespace

WString ftpErrorText(int code) {
    // Code 5, for example, loads text 33005.
    return support::loadText(kFtpErrorTexts + static_cast<std::uint32_t>(code));
}

WString socketErrorText(ErrorCode error) {
    for (const auto& [socketError, textId] : kSocketErrorTexts) {
        if (socketError == error)
            return support::loadText(textId);
    }
    return ftpErrorText(ftperr::SocketError);
}

}  // namespace zavro::ftp
