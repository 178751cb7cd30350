#pragma once

#include <cstdint>

#include "platform/base/WString.h"
#include "platform/sys/Time.h"

// The questions a transfer asks the user: a dialog in the window, flags on the command line.
namespace zavro::ftp {

enum class ConflictAnswer { Cancel = -2, Skip = -1, Overwrite = 1, Resume = 2 };

enum class ConflictKind {
    Exists,           // the file exists: overwrite? (no resume offered)
    PartialDownload,  // a partial download is there: resume?
    PartialUpload,    // the remote file is shorter than the local one: resume?
};

struct ExistingFile {
    WString name;
    std::uint64_t size = 0;
    sys::FileTime lastWrite;
};

struct ConflictReply {
    ConflictAnswer answer = ConflictAnswer::Cancel;
    bool forAll = false;  // the answer holds for every further conflict of the operation
};

class TransferQuestions {
public:
    virtual ~TransferQuestions() = default;

    virtual ConflictReply askConflict(ConflictKind kind, const ExistingFile& existing) = 0;
    // Shows an error. When the operation can go on, the message asks whether it should; the
    // answer is true to go on.
    virtual bool reportError(WStringView caption, WStringView message, bool canContinue) = 0;
};

}  // namespace zavro::ftp
