/*
 * Decides the replies to the delete and overwrite questions. unaskedBits turns the FileConfirm
 * options into the bits of a request that need no question. replyWithoutAsking answers by itself
 * only when those bits cover the whole request, and replyFor maps a button of an asked question to
 * a reply. The two path helpers shorten a path so it fits in such a question.
 */
#include "FileConfirmation.h"

namespace zavro::explorer {

namespace {
// Read-only and ROM are masked as a pair, so when the option is off for the one it is off for the
// other as well.
constexpr std::uint32_t kReadOnlyOrRom = confirmKind::ReadOnly | confirmKind::Rom;
constexpr WStringView kEllipsis = u"...";
}  // namespace

std::uint32_t unaskedBits(std::uint32_t kind, const FileConfirm& confirm) noexcept {
    std::uint32_t mask = 0;
    if (kind & confirmKind::Delete) {
        if (!confirm.delNonEmptyFolder && (kind & confirmKind::NonEmptyFolder))
            mask |= confirmKind::NonEmptyFolder;
        if (!confirm.delOwrRoFiles && (kind & kReadOnlyOrRom))
            mask |= kReadOnlyOrRom;
        if (!confirm.deleteFiles)
            mask |= confirmKind::Delete;
    } else if (kind & confirmKind::Overwrite) {
        if (!confirm.delOwrRoFiles && (kind & kReadOnlyOrRom))
            mask |= kReadOnlyOrRom;
        if (!confirm.overwriteFiles)
            mask |= confirmKind::Overwrite;
    }
    return mask;
}

// Example: Delete|ReadOnly with deleteFiles and delOwrRoFiles both off gives the mask
// Delete|ReadOnly|Rom, which covers the request, so the reply is {true, 0x30000001}.
std::optional<ConfirmReply> replyWithoutAsking(std::uint32_t kind,
                                               const FileConfirm& confirm) noexcept {
    const std::uint32_t mask = unaskedBits(kind, confirm);
    // Any bit of the request that the mask leaves out needs a question. Delete|NonEmptyFolder with
    // delNonEmptyFolder on never gets the NonEmptyFolder bit, so nothing comes back.
    if ((mask & kind) != kind)
        return std::nullopt;
    // toAll carries the whole mask, which can hold more bits than the request, such as Rom beside
    // ReadOnly.
    return ConfirmReply{true, static_cast<std::int32_t>(mask)};
}

ConfirmReply replyFor(ConfirmChoice choice, std::uint32_t kind) noexcept {
    switch (choice) {
        case ConfirmChoice::Proceed:
            return {true, 0};
        case ConfirmChoice::ProceedAll:
            return {true, static_cast<std::int32_t>(kind)};
        case ConfirmChoice::Skip:
            return {false, 0};
        case ConfirmChoice::SkipAll:
            return {false, static_cast<std::int32_t>(kind)};
        case ConfirmChoice::Cancel:
            break;
    }
    // Cancel, and any value outside the enum, gives -1, which stops the operation.
    return {false, -1};
}

WString lastCharacters(WStringView path, std::size_t length) {
    return WString(path.size() > length ? path.substr(path.size() - length) : path);
}

// Example: "C:\a\bb\name.txt" (16 characters) with length 10 gives the tail "b\name.txt". The
// first separator in it is at 1, so the result is "...\name.txt", which can run up to 3 characters
// over length.
WString shortPath(WStringView path, std::size_t length) {
    if (path.size() <= length)
        return WString(path);
    const WStringView tail = path.substr(path.size() - length);
    const auto separator = tail.find(u'\\');
    // Without a separator in reach the end of the name is kept as it is.
    return WString(kEllipsis) +
           WString(separator == WStringView::npos ? tail : tail.substr(separator));
}

}  // namespace zavro::explorer
