/*
 * Maps an engine result to the number of the text that describes it, for both the reading and the
 * writing side. The lookup scans a fixed table, so the first pair with a matching result wins, and
 * several results may share one text, as the two abort results do. A result missing from the table
 * falls to a range check and then to a general text.
 */
#include "zip/ZipEngine.h"

namespace zavro::zip {

std::uint32_t resultTextId(ZipEngineResult result) noexcept {
    struct Text {
        ZipEngineResult result;
        std::uint32_t id;
    };
    static constexpr Text kTexts[] = {
        {unzip::Ok, 3227},
        {unzip::FileErrors, 3228},
        {unzip::FormatError, 3229},
        {unzip::NotAnArchive, 3231},
        {unzip::NamesNotFound, 3232},
        {unzip::DiskFull, 3233},
        {unzip::UnexpectedEnd, 3234},
        {unzip::CannotCreateFolder, 3237},
        {unzip::Aborted, 3238},
        {unzip::AbortedByUser, 3238},
        {unzip::Unsupported, 3235},
        {unzip::WrongPassword, 3236},
        {zipresult::UnexpectedEnd, 3201},
        {zipresult::StructureError, 3202},
        {zipresult::OutOfMemory, 3203},
        {zipresult::InternalError, 3204},
        {1006, 3205},  // the list was too large to split
        {zipresult::InvalidComment, 3206},
        {1008, 3207},  // not a valid zip file
        {zipresult::Aborted, 3208},
        {zipresult::TempFileError, 3209},
        {zipresult::ReadFailure, 3210},
        {zipresult::NothingToDo, 3211},
        {zipresult::MissingArchive, 3212},
        {zipresult::WriteFailure, 3213},
        {zipresult::CannotCreateOutput, 3214},
        {zipresult::BadCommandLine, 3215},
        {zipresult::FileNotFound, 3216},
        {zipresult::AllInRom, 3217},
        {zipresult::SomeInRom, 3218},
        {zipresult::CannotRename, 3219},
        {zipresult::CannotMoveEncrypted, 3225},
        {zipresult::AllUpToDate, 3220},
        {zipresult::AllFresh, 3221},
        {zipresult::NothingToDelete, 3222},
        {zipresult::NothingToCompress, 3223},
        {zipresult::NothingToMove, 3224},
    };
    // Order matters only between pairs for the same result; distinct results can sit anywhere in
    // the table.
    for (const Text& text : kTexts) {
        if (text.result == result)
            return text.id;
    }
    // The reading side's out-of-memory results share one text.
    if (result >= unzip::OutOfMemory && result <= 8)
        return 3230;
    // Every result that is neither listed nor in that range, unknown values included, gets this
    // general text.
    return 3200;
}

}  // namespace zavro::zip
