#pragma once

#include <cstdint>

#include "ftp/TransferQuestions.h"
#include "platform/ui/Types.h"

// "Подтверждение перезаписи": a file in the way of a transfer, with its name, size and date,
// and seven answers (resume, resume all, replace, replace all, skip, skip all, cancel). The
// resume answers apply only to a partial download or a short remote file.
namespace zavro::ftpsites {

[[nodiscard]] ftp::ConflictReply askConflictInWindow(ui::WindowHandle owner, ftp::ConflictKind kind,
                                                     const ftp::ExistingFile& existing) noexcept;

// The size as the prompt shows it: "%d bytes" below 1 kB, "%dkB" below 1 MB, else "%.2fMB".
[[nodiscard]] WString conflictSizeText(std::uint64_t bytes);

}  // namespace zavro::ftpsites
