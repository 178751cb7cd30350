#pragma once

#include <cstdint>
#include <optional>

#include "Options.h"
#include "platform/base/WString.h"

// The answers to the file operations' questions before they delete or overwrite: which kinds the
// "FileConfirm" options answer without asking, and what each button of the question says back.
namespace zavro::explorer {

namespace confirmKind {
inline constexpr std::uint32_t Delete = 0x1;
inline constexpr std::uint32_t Overwrite = 0x2;
inline constexpr std::uint32_t Rom = 0x10000000;
inline constexpr std::uint32_t ReadOnly = 0x20000000;
inline constexpr std::uint32_t NonEmptyFolder = 0x40000000;
}  // namespace confirmKind

// The bits of a request that the options let pass without a question.
[[nodiscard]] std::uint32_t unaskedBits(std::uint32_t kind, const FileConfirm& confirm) noexcept;

enum class ConfirmChoice { Proceed, ProceedAll, Skip, SkipAll, Cancel };

struct ConfirmReply {
    bool proceed = false;
    std::int32_t toAll = 0;  // the kinds answered alike from now on; -1 stops the operation
};

// What is said back for a request: without a question when the options cover all of it.
[[nodiscard]] std::optional<ConfirmReply> replyWithoutAsking(std::uint32_t kind,
                                                             const FileConfirm& confirm) noexcept;
[[nodiscard]] ConfirmReply replyFor(ConfirmChoice choice, std::uint32_t kind) noexcept;

// A path cut to its last `length` characters.
[[nodiscard]] WString lastCharacters(WStringView path, std::size_t length);
// A path cut to about `length` characters: "..." and its end from a path separator on.
[[nodiscard]] WString shortPath(WStringView path, std::size_t length);

}  // namespace zavro::explorer
