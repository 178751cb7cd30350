/*
 * Loads and saves three FTP preferences as DWORD values under a LocalMachine key, and picks ASCII
 * or binary transfer for a file name. load starts from defaults and keeps each default whose
 * stored value is missing or out of range.
 */
#include "ftp/FtpOptions.h"

#include "platform/registry/Settings.h"
#include "platform/text/Case.h"

namespace zavro::ftp {

namespace {

constexpr WStringView kKey = u"Software\\Zavro\\FTP";
constexpr WStringView kDownloadAction = u"DwnAction";
constexpr WStringView kIncompleteAction = u"IncompleteDwnAction";
constexpr WStringView kTransferType = u"Тип Передачи";

constexpr WStringView kTextExtensions[] = {u"TXT", u"SHTML", u"PL",    u"PHP", u"MAK", u"HTML",
                                           u"HTM", u"H",     u"DHTML", u"CSS", u"CPP", u"CGI",
                                           u"CFM", u"C",     u"BAT",   u"ASP"};

// The DWORD is reinterpreted as int, so a stored 0xFFFFFFFF reads as -1.
std::optional<int> readOption(WStringView name) {
    const auto value = registry::readDword(registry::RootKey::LocalMachine, kKey, name);
    if (!value)
        return std::nullopt;
    return static_cast<int>(*value);
}

}  // namespace

FtpOptions FtpOptions::load() {
    FtpOptions options;
    // The download action accepts -1 to 2, while the other two settings accept 0 to 2.
    if (const auto action = readOption(kDownloadAction); action && *action >= -1 && *action <= 2)
        options.downloadAction = static_cast<DownloadAction>(*action);
    if (const auto action = readOption(kIncompleteAction); action && *action >= 0 && *action <= 2)
        options.incompleteAction = static_cast<IncompleteAction>(*action);
    if (const auto type = readOption(kTransferType); type && *type >= 0 && *type <= 2)
        options.type = static_cast<TypeChoice>(*type);
    return options;
}

Result<void> FtpOptions::save() const {
    using registry::RootKey;
    // The cast writes -1 as 0xFFFFFFFF, which readOption turns back into -1.
    ZTRY(registry::writeDword(RootKey::LocalMachine, kKey, kDownloadAction,
                              static_cast<std::uint32_t>(downloadAction)));
    ZTRY(registry::writeDword(RootKey::LocalMachine, kKey, kIncompleteAction,
                              static_cast<std::uint32_t>(incompleteAction)));
    return registry::writeDword(RootKey::LocalMachine, kKey, kTransferType,
                                static_cast<std::uint32_t>(type));
}

TransferType transferTypeFor(TypeChoice choice, WStringView name) {
    // A fixed ASCII or binary choice ignores the name.
    if (choice != TypeChoice::Automatic)
        return choice == TypeChoice::Ascii ? TransferType::Ascii : TransferType::Image;
    // Only the text after the last dot counts: "page.HTML" is ASCII, "a.tar.gz" gives "gz" and
    // binary, and a trailing dot or no dot gives binary.
    const std::size_t dot = name.rfind(u'.');
    if (dot == WStringView::npos)
        return TransferType::Image;
    const WStringView extension = name.substr(dot + 1);
    for (const WStringView text : kTextExtensions) {
        if (text::equalsNoCase(extension, text))
            return TransferType::Ascii;
    }
    return TransferType::Image;
}

}  // namespace zavro::ftp
